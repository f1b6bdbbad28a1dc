// The printf formats of the listings, parsed while compiling. Each listing
// line is written piece by piece through formats like "%6.1f," or
// " %03d.%02d"; the format text stays at the place that prints it, so the
// code reads like the listing, and since it is a template argument every
// call is compiled for its own widths and precisions, with no printf
// interpreter at run time. The bytes are exactly printf's: the tests hold
// every format against snprintf.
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

namespace print {

// A format as a template argument: the characters of a string literal.
template <std::size_t N>
struct FormatText {
    char chars[N] = {};

    consteval FormatText(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    static constexpr std::size_t size = N - 1;
};

struct Conversion {
    bool left = false;   // '-': pad on the right
    bool zero = false;   // '0': pad numbers with zeros after the sign
    int width = 0;
    int precision = -1;  // digits after the point for %f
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
        static_assert(std::is_convertible_v<T, std::string_view>, "format argument must be a number or a text");
        return ArgKind::text;
    }
}

// Called only from a constant evaluation that has gone wrong; being no
// constexpr function, it turns the mistake into a compile error.
void invalid_format(const char* why);

inline constexpr std::size_t kMaxConversions = 8;

struct FormatPiece {
    std::size_t literal_begin = 0;  // the literal text before the conversion
    std::size_t literal_end = 0;
    Conversion conversion;
};

struct ParsedFormat {
    std::size_t count = 0;
    std::array<FormatPiece, kMaxConversions> pieces{};
    std::size_t tail_begin = 0;  // the literal text after the last conversion
};

template <FormatText F, class... Args>
consteval ParsedFormat parse_format() {
    constexpr std::array<ArgKind, sizeof...(Args)> kinds = {arg_kind_of<Args>()...};
    const std::string_view text(F.chars, F.size);
    ParsedFormat parsed;
    std::size_t at = 0;
    std::size_t literal = 0;
    while (at < text.size()) {
        if (text[at] != '%') {
            ++at;
            continue;
        }
        const std::size_t n = parsed.count;
        if (n == kinds.size() || n == kMaxConversions) invalid_format("more conversions than arguments");
        FormatPiece& piece = parsed.pieces[n];
        piece.literal_begin = literal;
        piece.literal_end = at;
        ++at;
        Conversion& c = piece.conversion;
        for (; at < text.size() && (text[at] == '-' || text[at] == '0'); ++at) {
            (text[at] == '-' ? c.left : c.zero) = true;
        }
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) c.width = c.width * 10 + (text[at] - '0');
        if (at < text.size() && text[at] == '.') {
            c.precision = 0;
            for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
                c.precision = c.precision * 10 + (text[at] - '0');
            }
        }
        while (at < text.size() && text[at] == 'l') ++at;
        if (at == text.size()) invalid_format("conversion without a type");
        c.type = text[at++];
        if (c.width > 99 || c.precision > 20) invalid_format("width or precision too large");
        if (c.left) c.zero = false;  // as printf: '-' wins over '0'
        switch (c.type) {
            case 'd':
            case 'x':
            case 'c':
                if (kinds[n] != ArgKind::integer) invalid_format("%d, %x and %c take an integer");
                if (c.precision >= 0) invalid_format("no precision for %d, %x and %c");
                if (c.type == 'c' && c.zero) invalid_format("no zero flag for %c");
                break;
            case 'f':
                if (kinds[n] != ArgKind::floating) invalid_format("%f takes a floating-point value");
                if (c.precision < 0) c.precision = 6;
                break;
            case 's':
                if (kinds[n] != ArgKind::text) invalid_format("%s takes a text");
                if (c.precision >= 0 || c.zero) invalid_format("no precision or zero flag for %s");
                break;
            default:
                invalid_format("unsupported conversion");
        }
        literal = at;
        ++parsed.count;
    }
    if (parsed.count != kinds.size()) invalid_format("fewer conversions than arguments");
    parsed.tail_begin = literal;
    return parsed;
}

}  // namespace print
