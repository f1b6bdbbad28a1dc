// Numbers of the drawing: fixed-point decimals through std::to_chars, which
// neither a locale nor the platform's printf can change, so that the same
// records give the same document bytes on every system.
#pragma once

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "print/output.hpp"

namespace worldexport {

// The value rounded to at most `decimals` places, trailing zeros and a bare
// point dropped ("12.5", "3", not "12.50" or "3.00"); a value that rounds to
// zero is "0", never "-0". Not a number or an infinity is written as "0": the
// drawing's callers place only finite values, and the document must stay
// well-formed if one slips through.
inline void write_decimal(print::Output& out, double value, int decimals) {
    if (!std::isfinite(value)) value = 0.0;
    // Up to 309 integer digits, a sign, a point and the decimals.
    char buffer[352];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) {
        out.write("0", 1);
        return;
    }
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    if (text == "-0") text = "0";
    out.write(text.data(), text.size());
}

}  // namespace worldexport
