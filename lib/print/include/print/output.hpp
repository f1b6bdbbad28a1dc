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

#include "print/fixed_point.hpp"
#include "print/print_format.hpp"

namespace print {

class Output {
public:
    explicit Output(std::FILE* sink) : sink_(sink) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() { flush(); }

    // Prints exactly what printf would print for the format and arguments:
    //   out.print<"%6.1f,">(latitude);
    template <FormatText F, class... Args>
    void print(const Args&... args) {
        static constexpr ParsedFormat parsed = parse_format<F, std::decay_t<Args>...>();
        print_pieces<F, parsed>(std::index_sequence_for<Args...>{}, args...);
        write(F.chars + parsed.tail_begin, F.size - parsed.tail_begin);
    }

    void write(const char* bytes, std::size_t n) {
        if (n <= buffer_.size() - used_) {
            std::memcpy(buffer_.data() + used_, bytes, n);
            used_ += n;
        } else {
            write_long(bytes, n);
        }
    }

    // Room for up to n bytes (n at most 4 KiB) at the end of the buffer,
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

    template <FormatText F, ParsedFormat P, std::size_t... I, class... Args>
    void print_pieces(std::index_sequence<I...>, const Args&... args) {
        ((write(F.chars + P.pieces[I].literal_begin, P.pieces[I].literal_end - P.pieces[I].literal_begin),
          put<P.pieces[I].conversion>(args)),
         ...);
    }

    template <Conversion C, class T>
    void put(const T& value) {
        if constexpr (C.type == 'f') {
            if (const auto scaled = scale_to_decimal(static_cast<double>(value), C.precision)) {
                put_number<C, 10>(scaled->negative, scaled->units);
            } else {
                put_fixed_slow(C, static_cast<double>(value));
            }
        } else if constexpr (C.type == 'd') {
            const auto v = static_cast<long long>(value);
            put_number<C, 10>(v < 0, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
        } else if constexpr (C.type == 'x') {
            // As printf takes it: the argument's own width, unsigned.
            put_number<C, 16>(false, static_cast<std::make_unsigned_t<T>>(value));
        } else if constexpr (C.type == 'c') {
            const char ch = static_cast<char>(value);
            put_padded(C, &ch, 1, false);
        } else {
            put_text<C>(std::string_view(value));
        }
    }

    // Numbers are written straight into the buffer at their final place,
    // digits last to first, so that no byte is stored twice or read back.
    template <Conversion C, unsigned Base>
    void put_number(bool negative, std::uint64_t magnitude) {
        constexpr std::size_t point = C.type == 'f' ? static_cast<std::size_t>(C.precision) : 0;
        constexpr char pad = C.zero ? '0' : ' ';
        const std::size_t digits = std::max(digit_count<Base>(magnitude), point + 1);
        const std::size_t length = (negative ? 1 : 0) + digits + (point > 0 ? 1 : 0);
        const std::size_t field = std::max(static_cast<std::size_t>(C.width), length);
        char* const start = reserve_field(field, pad);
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
    }

    // A text right-aligned (or, with '-', left-aligned) in its field.
    template <Conversion C>
    void put_text(std::string_view text) {
        const std::size_t field = std::max(static_cast<std::size_t>(C.width), text.size());
        if (field > kPadBlock) {
            put_padded(C, text.data(), text.size(), false);
            return;
        }
        char* const start = reserve_field(field, ' ');
        copy_short(C.left ? start : start + (field - text.size()), text.data(), text.size());
    }

    // Makes room for a field of the given size and pads it whole. Fields
    // of up to kPadBlock bytes are padded with one fixed-size store (the
    // buffer keeps that much room past the field), which the compiler does
    // without a call.
    char* reserve_field(std::size_t field, char pad) {
        if (field + kPadBlock > buffer_.size() - used_) drain();
        char* const start = buffer_.data() + used_;
        used_ += field;
        if (field <= kPadBlock) {
            std::memset(start, pad, kPadBlock);
        } else {
            std::memset(start, pad, field);
        }
        return start;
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

    void put_fixed_slow(const Conversion& c, double value);
    // Pads a converted value to the conversion's width; zero padding goes
    // after the sign, and only for numbers.
    void put_padded(const Conversion& c, const char* body, std::size_t length, bool numeric);
    void write_long(const char* bytes, std::size_t n);
    void drain();

    std::FILE* sink_;
    std::array<char, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
    int errno_ = 0;
};

}  // namespace print
