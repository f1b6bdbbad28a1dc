// Where a listing goes: a buffered writer over a stdio stream that remembers
// the first write error, so that a program never reports success for output
// that did not reach its destination.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "print/digit_lanes.hpp"
#include "print/fixed_point.hpp"
#include "print/print_format.hpp"

namespace print {

// Makes stdout unbuffered, for a program that writes it only through an
// Output; called before anything is written to it. A stream in memory
// (fmemopen, open_memstream) is never made unbuffered: glibc cannot write
// one so.
inline void unbuffered_stdout() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

// A sink over room an Output lends (Output::room): a writer that knows a
// bound of what it writes asks for that much once and writes through a
// local pointer, then commits what it wrote (end() - the room) once, so
// that the output's count is not loaded and stored around every piece.
class RoomSink {
public:
    explicit RoomSink(char* at) : at_(at) {}
    void write(const char* bytes, std::size_t n) {
        std::memcpy(at_, bytes, n);
        at_ += n;
    }
    char* room(std::size_t) { return at_; }
    void commit(std::size_t n) { at_ += n; }
    char* end() const { return at_; }

private:
    char* at_;
};

class Output {
public:
    // A program's standard output is best made unbuffered first
    // (unbuffered_stdout): the writer hands it whole blocks, which stdio's
    // own buffer would only copy once more and cut into two writes each.
    explicit Output(std::FILE* sink) : sink_(sink) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { flush(); }

    // Prints exactly what printf would print for the format and arguments:
    //   out.print<"%6.1f,">(latitude);
    // The whole line is formatted through a local pointer into room made
    // once for the longest text the format can give with these arguments,
    // and the buffer's count is stored once: a count kept in the object
    // would be loaded and stored again around every byte store, since a
    // store through a char pointer may change any object.
    template <FormatText F, class... Args>
    void print(const Args&... args) {
        static constexpr ParsedFormat parsed = parse_format<F, std::decay_t<Args>...>();
        const std::size_t longest = longest_line<F, parsed>(std::index_sequence_for<Args...>{}, args...);
        if (longest > buffer_.size() - used_) {
            drain();
            if (longest > buffer_.size()) {
                print_long<F, parsed>(std::index_sequence_for<Args...>{}, args...);
                return;
            }
        }
        char* const start = buffer_.data() + used_;
        char* const end = put_line<F, parsed>(start, std::index_sequence_for<Args...>{}, args...);
        used_ += static_cast<std::size_t>(end - start);
    }

    void write(const char* bytes, std::size_t n) {
        if (n <= buffer_.size() - used_) {
            std::memcpy(buffer_.data() + used_, bytes, n);
            used_ += n;
        } else {
            write_long(bytes, n);
        }
    }

    // The most room() lends.
    static constexpr std::size_t kLargestRoom = std::size_t{1} << 12;

    // Room for up to n bytes (n at most kLargestRoom) at the end of the buffer,
    // for a writer that formats in place, std::to_chars say, so that its
    // bytes are not copied twice; commit(k) then counts the k bytes it put
    // there.
    char* room(std::size_t n) {
        if (n > buffer_.size() - used_) drain();
        return buffer_.data() + used_;
    }
    void commit(std::size_t n) { used_ += n; }

    // Hands everything buffered to the sink and flushes it. False once any
    // write has failed; error_number() then tells why.
    bool flush();
    bool failed() const { return failed_; }
    int error_number() const { return errno_; }

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;
    // Padding is stored in blocks of this size; see put_number.
    static constexpr std::size_t kPadBlock = 32;

    // The most a conversion can write: the longest number of its type, a
    // "%f" of any double (309 digits, a sign, a point and the precision),
    // or the text; never less than the width. The room asked for a line
    // adds kPadBlock for the padding store of its last field.
    template <Conversion C, class T>
    static std::size_t longest_field(const T& value) {
        constexpr auto width = static_cast<std::size_t>(C.width);
        if constexpr (C.type == 's') {
            return std::max(width, std::string_view(value).size());
        } else {
            constexpr std::size_t longest = C.type == 'f'   ? 311 + static_cast<std::size_t>(C.precision)
                                            : C.type == 'c' ? 1
                                                            : 20;
            return std::max(width, longest);
        }
    }

    // The format's own length bounds its literal text.
    template <FormatText F, ParsedFormat P, std::size_t... I, class... Args>
    static std::size_t longest_line(std::index_sequence<I...>, const Args&... args) {
        return F.size + kPadBlock + (std::size_t{0} + ... + longest_field<P.pieces[I].conversion>(args));
    }

    template <FormatText F, ParsedFormat P, std::size_t... I, class... Args>
    static char* put_line(char* at, std::index_sequence<I...>, const Args&... args) {
        // A fold over the comma operator: the pieces in their order.
        ((at = put<P.pieces[I].conversion>(copy_literal<F, P.pieces[I].literal_begin, P.pieces[I].literal_end>(at),
                                           args)),
         ...);
        return copy_literal<F, P.tail_begin, F.size>(at);
    }

    template <FormatText F, std::size_t Begin, std::size_t End>
    static char* copy_literal(char* at) {
        if constexpr (End > Begin) std::memcpy(at, F.chars + Begin, End - Begin);
        return at + (End - Begin);
    }

    // A line longer than the buffer (a text of more than 64 KiB): each
    // piece goes on its own.
    template <FormatText F, ParsedFormat P, std::size_t... I, class... Args>
    void print_long(std::index_sequence<I...>, const Args&... args) {
        ((write(F.chars + P.pieces[I].literal_begin, P.pieces[I].literal_end - P.pieces[I].literal_begin),
          put_alone<P.pieces[I].conversion>(args)),
         ...);
        write(F.chars + P.tail_begin, F.size - P.tail_begin);
    }

    template <Conversion C, class T>
    void put_alone(const T& value) {
        if constexpr (C.type == 's') {
            const std::string_view text(value);
            const std::size_t pad = static_cast<std::size_t>(C.width) > text.size() ? C.width - text.size() : 0;
            if (C.left) write(text.data(), text.size());
            for (std::size_t i = 0; i < pad; ++i) write(" ", 1);
            if (!C.left) write(text.data(), text.size());
        } else {
            const std::size_t longest = longest_field<C>(value) + kPadBlock;
            if (longest > buffer_.size() - used_) drain();
            char* const start = buffer_.data() + used_;
            used_ += static_cast<std::size_t>(put<C>(start, value) - start);
        }
    }

    template <Conversion C, class T>
    static char* put(char* at, const T& value) {
        if constexpr (C.type == 'f') {
            if (const auto scaled = scale_to_decimal_fast(static_cast<double>(value), C.precision)) {
                if constexpr (fits_in_one_word<C>()) {
                    if (char* const end = put_fixed_word<C>(at, scaled->negative, scaled->units)) return end;
                }
                return put_number<C, 10>(at, scaled->negative, scaled->units);
            }
            return put_fixed_slow(at, C, static_cast<double>(value));
        } else if constexpr (C.type == 'd') {
            const auto v = static_cast<long long>(value);
            return put_number<C, 10>(at, v < 0,
                                     v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
        } else if constexpr (C.type == 'x') {
            // As printf takes it: the argument's own width, unsigned.
            return put_number<C, 16>(at, false, static_cast<std::make_unsigned_t<T>>(value));
        } else if constexpr (C.type == 'c') {
            const char ch = static_cast<char>(value);
            return put_padded(at, C, &ch, 1, false);
        } else {
            return put_text<C>(at, std::string_view(value));
        }
    }

    // The listings' "%6.1f" and "%5.0f": a right-aligned field of at most
    // eight bytes, blank-padded, three decimals at most.
    template <Conversion C>
    static constexpr bool fits_in_one_word() {
        return C.width >= C.precision + (C.precision > 0 ? 2 : 1) && C.width <= 8 && C.precision <= 3 &&
               !C.left && !C.zero;
    }

    // Such a field whose text fits its width is made in one 64-bit word,
    // its bytes in the order they are printed, lowest first: the eight
    // digits of the units at once (digit_lanes.hpp), the integer digits
    // moved one byte down to make room for the point, the leading zeros
    // found by one count of trailing zero bits and blanked by a mask, and
    // the sign put before the first digit by an exclusive or (a blank
    // turns into '-'), so that no branch depends on the value's sign or
    // length. Returns nothing when the text is longer than the width.
    template <Conversion C>
    static char* put_fixed_word(char* at, bool negative, std::uint64_t units) {
        constexpr int point = C.precision;
        constexpr int width = C.width;
        constexpr std::uint64_t kZeros = 0x3030303030303030u;
        constexpr std::uint64_t kBlanks = 0x2020202020202020u;
        if (units >= (point > 0 ? 10000000u : 100000000u)) return nullptr;
        std::uint64_t text = eight_digit_lanes(static_cast<std::uint32_t>(units));
        // The bytes that may be blanked: the integer digits but the last.
        constexpr int integer_bytes = point > 0 ? 7 - point : 8;
        if constexpr (point > 0) {
            constexpr std::uint64_t integer_mask = (std::uint64_t{1} << (8 * integer_bytes)) - 1;
            constexpr std::uint64_t fraction_mask = ~((std::uint64_t{1} << (8 * (8 - point))) - 1);
            text = ((text >> 8) & integer_mask) | (std::uint64_t{'.'} << (8 * integer_bytes)) | (text & fraction_mask);
        }
        const std::uint64_t nonzero = (text ^ kZeros) | (std::uint64_t{1} << (8 * (integer_bytes - 1)));
        const int zeros = std::countr_zero(nonzero) / 8;
        if (8 - zeros + static_cast<int>(negative) > width) return nullptr;
        const std::uint64_t blanked = (std::uint64_t{1} << (8 * zeros)) - 1;
        text = (text & ~blanked) | (kBlanks & blanked);
        // A product, not a choice: compilers turn a choice into a branch,
        // which the signs of coordinates mispredict half the time.
        text ^= (std::uint64_t{negative} * std::uint64_t{'-' ^ ' '}) << ((8 * zeros - 8) & 63);
        store_lanes(at, text >> (8 * (8 - width)));
        return at + width;
    }

    // Numbers are written at their final place, digits last to first, so
    // that no byte is stored twice or read back.
    template <Conversion C, unsigned Base>
    static char* put_number(char* const start, bool negative, std::uint64_t magnitude) {
        constexpr std::size_t point = C.type == 'f' ? static_cast<std::size_t>(C.precision) : 0;
        constexpr char pad = C.zero ? '0' : ' ';
        const std::size_t digits = std::max(digit_count<Base>(magnitude), point + 1);
        const std::size_t length = (negative ? 1 : 0) + digits + (point > 0 ? 1 : 0);
        const std::size_t field = std::max(static_cast<std::size_t>(C.width), length);
        pad_field(start, field, pad);
        char* p = start + (C.left ? length : field);
        for (std::size_t i = 0; i < point; ++i) {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        }
        if constexpr (point > 0) *--p = '.';
        if constexpr (Base == 10) {
            // Two digits at a time; the zeros that pad the integer part up to
            // one digit come from the loop's last step.
            while (magnitude >= 100) {
                p -= 2;
                std::memcpy(p, &kDigitPairs[2 * (magnitude % 100)], 2);
                magnitude /= 100;
            }
            if (magnitude >= 10) {
                p -= 2;
                std::memcpy(p, &kDigitPairs[2 * magnitude], 2);
            } else {
                *--p = static_cast<char>('0' + magnitude);
            }
        } else {
            do {
                *--p = "0123456789abcdef"[magnitude % Base];
                magnitude /= Base;
            } while (magnitude != 0);
        }
        // With zero padding the sign goes first, before the zeros.
        if (negative) *(C.zero ? start : p - 1) = '-';
        return start + field;
    }

    // A text right-aligned (or, with '-', left-aligned) in its field.
    template <Conversion C>
    static char* put_text(char* const start, std::string_view text) {
        const std::size_t field = std::max(static_cast<std::size_t>(C.width), text.size());
        if (field > kPadBlock) return put_padded(start, C, text.data(), text.size(), false);
        pad_field(start, field, ' ');
        copy_short(C.left ? start : start + (field - text.size()), text.data(), text.size());
        return start + field;
    }

    // Pads a field whole. Fields of up to kPadBlock bytes are padded with
    // one fixed-size store (the room of a line keeps that much past its
    // last field), which the compiler does without a call.
    static void pad_field(char* start, std::size_t field, char pad) {
        if (field <= kPadBlock) {
            std::memset(start, pad, kPadBlock);
        } else {
            std::memset(start, pad, field);
        }
    }

    // Copies up to kPadBlock bytes with a few fixed-size moves that read
    // and write only the bytes asked for.
    static void copy_short(char* to, const char* from, std::size_t n) {
        if (n >= 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + n - 16, from + n - 16, 16);
        } else if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    template <unsigned Base>
    static std::size_t digit_count(std::uint64_t n) {
        if constexpr (Base == 16) {
            return (static_cast<std::size_t>(std::bit_width(n | 1)) + 3) / 4;
        } else {
            // log10 from the bit length (1233 / 4096 is just above log10 2),
            // corrected by one comparison.
            const auto estimate = (static_cast<std::size_t>(std::bit_width(n | 1)) * 1233) >> 12;
            return estimate + 1 - ((n | 1) < kPowersOfTen[estimate] ? 1 : 0);
        }
    }

    static constexpr std::uint64_t kPowersOfTen[20] = {1,
                                                      10,
                                                      100,
                                                      1000,
                                                      10000,
                                                      100000,
                                                      1000000,
                                                      10000000,
                                                      100000000,
                                                      1000000000,
                                                      10000000000,
                                                      100000000000,
                                                      1000000000000,
                                                      10000000000000,
                                                      100000000000000,
                                                      1000000000000000,
                                                      10000000000000000,
                                                      100000000000000000,
                                                      1000000000000000000,
                                                      10000000000000000000u};
    static constexpr char kDigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";

    static char* put_fixed_slow(char* at, const Conversion& c, double value);
    // Pads a converted value to the conversion's width; zero padding goes
    // after the sign, and only for numbers.
    static char* put_padded(char* at, const Conversion& c, const char* body, std::size_t length, bool numeric);
    void write_long(const char* bytes, std::size_t n);
    void drain();

    std::FILE* sink_;
    std::array<char, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
    int errno_ = 0;
};

}  // namespace print
