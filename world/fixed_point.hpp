// printf's "%.Nf" for small precisions, without a general-purpose
// conversion. A double is m x 2^e exactly; for the precisions the listings
// use, m x 10^N fits in 64 bits, so the value scaled by 10^N can be rounded
// exactly in integers: to nearest, ties to even, on the exact binary value,
// as printf rounds. Values this cannot do exactly (huge magnitudes, larger
// precisions, infinities) are left to std::to_chars.
#pragma once

#include <cstddef>

namespace world {

// Writes the digits of value with `precision` decimals (a '-' first for
// negative values, zero included) into out, which must hold 400 bytes.
// Returns the count written.
std::size_t format_fixed(double value, int precision, char* out);

}  // namespace world
