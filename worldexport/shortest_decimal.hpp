// The shortest decimal that reads back as a given double: the fewest
// significant digits whose value rounds (to nearest, ties to even) to the
// double, and among those the one nearest to it, an exact tie going to the
// even last digit. That is the decimal std::to_chars prints without a
// precision; the exporter computes it itself because the library's general
// routine took most of an export's time.
//
// The method is Schubfach (Giulietti): one scaling by a power of ten from a
// table of 128-bit significands (pow10_table.hpp) puts the double and the
// two bounds of its rounding interval at the scale of its 17th digit, with
// round-to-odd products that keep exact and inexact apart; then at most two
// candidates one digit shorter and two at full length are tried.
#pragma once

#include <cstdint>

namespace worldexport {

struct Decimal {
    std::uint64_t digits;  // no trailing zeros
    int exponent;          // the value is digits x 10^exponent
};

// For a finite double above zero.
Decimal shortest_decimal(double value);

}  // namespace worldexport
