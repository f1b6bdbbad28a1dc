// Numbers of the drawings: fixed-point decimals through std::to_chars, which
// neither a locale nor the platform's printf can change, so that the same
// records give the same document bytes on every system.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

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
