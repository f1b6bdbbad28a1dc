// Numbers of the drawings: fixed-point decimals through std::to_chars, which
// neither a locale nor the platform's printf can change, so that the same
// records give the same document bytes on every system.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "print/fixed_point.hpp"

namespace numbers {

// The text of a value to at most a few decimals.
struct DecimalText {
    // Up to 309 integer digits, a sign, a point and the decimals.
    char bytes[352];
    std::size_t size = 0;
    std::string_view view() const { return {bytes, size}; }
};

// The value rounded to at most `decimals` places, trailing zeros and a bare
// point dropped ("12.5", "3", not "12.50" or "3.00"); a value that rounds to
// zero is "0", never "-0". Not a number or an infinity is written as "0": the
// drawing's callers place only finite values, and the document must stay
// well-formed if one slips through.
inline DecimalText decimal_text(double value, int decimals) {
    DecimalText text;
    if (!std::isfinite(value)) value = 0.0;
    // Up to three places, the value rounded as to_chars rounds it (to
    // nearest on the exact binary value, ties to even), by the listings'
    // multiply with the exact method near a tie: a map writes two of
    // these a point, and to_chars' general fixed conversion is several
    // times slower.
    if (const auto scaled = print::scale_to_decimal_fast(value, decimals)) {
        constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};
        if (scaled->units == 0) {
            text.bytes[0] = '0';
            text.size = 1;
            return text;
        }
        std::uint64_t whole = scaled->units / kPowersOfTen[decimals];
        std::uint64_t fraction = scaled->units % kPowersOfTen[decimals];
        int places = fraction == 0 ? 0 : decimals;
        for (; places > 0 && fraction % 10 == 0; --places) fraction /= 10;
        char* at = text.bytes;
        if (scaled->negative) *at++ = '-';
        at = std::to_chars(at, text.bytes + sizeof text.bytes, whole).ptr;
        if (places > 0) {
            *at++ = '.';
            for (int i = places - 1; i >= 0; --i) {
                at[i] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            at += places;
        }
        text.size = static_cast<std::size_t>(at - text.bytes);
        return text;
    }
    const auto result = std::to_chars(text.bytes, text.bytes + sizeof text.bytes, value, std::chars_format::fixed,
                                      decimals);
    if (result.ec != std::errc{}) {
        text.bytes[0] = '0';
        text.size = 1;
        return text;
    }
    std::string_view digits(text.bytes, static_cast<std::size_t>(result.ptr - text.bytes));
    if (digits.find('.') != std::string_view::npos) {
        while (digits.back() == '0') digits.remove_suffix(1);
        if (digits.back() == '.') digits.remove_suffix(1);
    }
    if (digits == "-0") {
        text.bytes[0] = '0';
        digits = std::string_view(text.bytes, 1);
    }
    text.size = digits.size();
    return text;
}

// decimal_text written to any sink with write(bytes, n).
template <class Sink>
void write_decimal(Sink& out, double value, int decimals) {
    const DecimalText text = decimal_text(value, decimals);
    out.write(text.bytes, text.size);
}

}  // namespace numbers
