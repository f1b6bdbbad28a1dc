// The printf formats of the listings, parsed at compile time. Each listing
// line is written piece by piece through formats like "%6.1f," or
// " %03d.%02d"; keeping the format text at the place that prints it keeps
// the code readable against the listings, and parsing it while compiling
// lets the output be formatted without a printf interpreter at run time.
// The bytes are exactly printf's: the tests hold every format against
// snprintf.
//
// Supported: literal text and conversions %d %x %f %s %c with the flags '-'
// and '0', a width, a precision for %f, and the length modifiers l and ll.
// A format that uses anything else, or whose conversions do not match its
// arguments, does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace world {

struct Conversion {
    bool left = false;   // '-': pad on the right
    bool zero = false;   // '0': pad numbers with zeros after the sign
    int width = 0;
    int precision = -1;  // digits after the point for %f; -1 for printf's 6
    char type = 0;       // 'd', 'x', 'f', 's' or 'c'
};

enum class ArgKind { integer, floating, text };

template <class T>
consteval ArgKind arg_kind_of() {
    if constexpr (std::is_floating_point_v<T>) {
        return ArgKind::floating;
    } else if constexpr (std::is_integral_v<T>) {
        return ArgKind::integer;
    } else {
        static_assert(std::is_convertible_v<T, const char*>, "format argument must be a number or a C string");
        return ArgKind::text;
    }
}

// Called only from a constant evaluation that has gone wrong; being no
// constexpr function, it turns the mistake into a compile error.
void invalid_format(const char* why);

template <class... Args>
class Format {
public:
    static constexpr std::size_t count = sizeof...(Args);

    struct Piece {
        std::uint16_t literal_begin = 0;  // literal text before the conversion
        std::uint16_t literal_end = 0;
        Conversion conversion;
    };

    template <std::size_t N>
    consteval Format(const char (&text)[N]) : text_(text, N - 1) {
        constexpr std::array<ArgKind, count> kinds = {arg_kind_of<Args>()...};
        std::size_t at = 0;
        std::size_t literal = 0;
        std::size_t n = 0;
        while (at < text_.size()) {
            if (text_[at] != '%') {
                ++at;
                continue;
            }
            if (n == count) invalid_format("more conversions than arguments");
            Piece& p = pieces_[n];
            p.literal_begin = static_cast<std::uint16_t>(literal);
            p.literal_end = static_cast<std::uint16_t>(at);
            ++at;
            Conversion& c = p.conversion;
            for (; at < text_.size() && (text_[at] == '-' || text_[at] == '0'); ++at) {
                (text_[at] == '-' ? c.left : c.zero) = true;
            }
            for (; at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; ++at) {
                c.width = c.width * 10 + (text_[at] - '0');
            }
            if (at < text_.size() && text_[at] == '.') {
                c.precision = 0;
                for (++at; at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; ++at) {
                    c.precision = c.precision * 10 + (text_[at] - '0');
                }
            }
            while (at < text_.size() && text_[at] == 'l') ++at;
            if (at == text_.size()) invalid_format("conversion without a type");
            c.type = text_[at++];
            if (c.width > 99 || c.precision > 20) invalid_format("width or precision too large");
            switch (c.type) {
                case 'd':
                case 'x':
                case 'c':
                    if (kinds[n] != ArgKind::integer) invalid_format("%d, %x and %c take an integer");
                    if (c.precision >= 0) invalid_format("no precision for %d, %x and %c");
                    break;
                case 'f':
                    if (kinds[n] != ArgKind::floating) invalid_format("%f takes a floating-point value");
                    if (c.precision < 0) c.precision = 6;
                    break;
                case 's':
                    if (kinds[n] != ArgKind::text) invalid_format("%s takes a C string");
                    if (c.precision >= 0 || c.zero) invalid_format("no precision or zero flag for %s");
                    break;
                default:
                    invalid_format("unsupported conversion");
            }
            literal = at;
            ++n;
        }
        if (n != count) invalid_format("fewer conversions than arguments");
        tail_begin_ = static_cast<std::uint16_t>(literal);
    }

    // The format as printf would take it.
    const char* c_str() const { return text_.data(); }
    std::string_view literal_before(std::size_t i) const {
        return text_.substr(pieces_[i].literal_begin, pieces_[i].literal_end - pieces_[i].literal_begin);
    }
    const Conversion& conversion(std::size_t i) const { return pieces_[i].conversion; }
    std::string_view tail() const { return text_.substr(tail_begin_); }

private:
    std::string_view text_;
    std::array<Piece, count> pieces_{};
    std::uint16_t tail_begin_ = 0;
};

// A format whose argument types are those given, after decay.
template <class... Args>
using FormatFor = std::type_identity_t<Format<std::decay_t<Args>...>>;

}  // namespace world
