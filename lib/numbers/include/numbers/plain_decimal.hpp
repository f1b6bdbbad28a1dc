// Numbers for formats that read xsd:decimal (GPX) or plain digits (KML's
// coordinates): the shortest digits that read back as the same double,
// always in fixed notation, never with an exponent ("0.000015", not
// "1.5e-05"), so that no value is rounded and every reader takes it.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <system_error>

#include "numbers/number_text.hpp"

namespace numbers {

template <class Sink>
void write_plain_decimal(Sink& sink, double value) {
    if (!std::isfinite(value)) value = 0.0;  // the values of a world file are all finite
    // Fixed notation of the largest double: 309 digits, a sign and a point.
    char digits[320];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    if (result.ec != std::errc{}) {
        sink.write("0", 1);
        return;
    }
    sink.write(digits, static_cast<std::size_t>(result.ptr - digits));
}

template <class Sink, std::integral T>
void write_plain_decimal(Sink& sink, T value) {
    write_number(sink, value);
}

}  // namespace numbers
