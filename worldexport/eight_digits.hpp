// Decimal digits two at a time, and eight at once without a division: the
// digit writing of the shortest-double conversion.
#pragma once

#include <cstdint>
#include <cstring>

namespace worldexport {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes x < 10^8 as exactly eight digits at `at`. x times 2^57 / 10^6
// (rounded up) holds the first two digits above bit 57 and the rest as a
// binary fraction, from which each multiplication by 100 lifts the next two:
// four multiplications and no division. The rounding error stays below a
// hundredth of the last pair's unit (x below 10^8 times an error below one,
// over 2^57 / 10^6), so no digit comes out wrong; the test tries every x.
inline void write_eight_digits(char* at, std::uint32_t x) {
    constexpr int kShift = 57;
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << kShift) - 1;
    std::uint64_t y = x * ((std::uint64_t{1} << kShift) / 1000000 + 1);
    for (int pair = 0; pair < 4; ++pair) {
        std::memcpy(at + 2 * pair, &kDigitPairs[2 * (y >> kShift)], 2);
        y = (y & kFraction) * 100;
    }
}

}  // namespace worldexport
