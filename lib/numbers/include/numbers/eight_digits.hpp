// Decimal digits two at a time, and eight at once without a division: the
// digit writing of the shortest-double conversion.
#pragma once

#include <cstdint>
#include <cstring>

#include "print/digit_lanes.hpp"

namespace numbers {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digit lanes are the listings' too (print/digit_lanes.hpp).
using print::eight_digit_lanes;
using print::store_lanes;

// Writes x < 10^8 as exactly eight digits at `at`, in one move.
inline void write_eight_digits(char* at, std::uint32_t x) { store_lanes(at, eight_digit_lanes(x)); }

// Writes the `count` (1 to 8) digits of x < 10^count at `at`, without a
// loop or a branch on the count, which would mispredict when the counts of
// successive values differ. It stores eight bytes: those past the digits
// are scratch for the caller to overwrite.
inline void write_short_digits(char* at, std::uint32_t x, int count) {
    store_lanes(at, eight_digit_lanes(x) >> (8 * (8 - count)));
}

}  // namespace numbers
