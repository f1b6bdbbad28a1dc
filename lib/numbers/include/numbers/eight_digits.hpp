// Decimal digits two at a time, and eight at once without a division: the
// digit writing of the shortest-double conversion.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The eight digits of x < 10^8 in the 16-bit lanes of a vector, the first
// digit in the lowest. x splits into abcd and efgh at 10^4 (the
// multiplication by 2^45 / 10^4, rounded up, is exact for every 32-bit x);
// each half, times 4 so that every quotient below keeps enough bits, fills
// four lanes, and one high multiplication per lane gives its quotient by
// 1000, 100, 10 and 1 up to a power of two, which a second one divides
// away: a, ab, abc, abcd. Each lane less ten times the lane before it is
// its digit. The test tries every x.
inline __m128i eight_digit_vector(std::uint32_t x) {
    const __m128i whole = _mm_cvtsi32_si128(static_cast<int>(x));
    const __m128i abcd = _mm_srli_epi64(_mm_mul_epu32(whole, _mm_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
    const __m128i efgh = _mm_sub_epi32(whole, _mm_mul_epu32(abcd, _mm_set1_epi32(10000)));
    const __m128i halves = _mm_slli_epi64(_mm_unpacklo_epi16(abcd, efgh), 2);
    const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
    const __m128i spread = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i scaled = _mm_mulhi_epu16(spread, _mm_setr_epi16(8389, 5243, 6554, -32768, 8389, 5243, 6554, -32768));
    const __m128i leading =
        _mm_mulhi_epu16(scaled, _mm_setr_epi16(1 << 7, 1 << 11, 1 << 14, -32768, 1 << 7, 1 << 11, 1 << 14, -32768));
    return _mm_sub_epi16(leading, _mm_slli_epi64(_mm_mullo_epi16(leading, _mm_set1_epi16(10)), 16));
}
#endif

// Writes x < 10^16 as exactly sixteen digits at `at`: with SSE2 both groups
// of eight are worked out side by side and stored in one move.
inline void write_sixteen_digits(char* at, std::uint64_t x) {
    const auto high = static_cast<std::uint32_t>(x / 100000000u);
    const auto low = static_cast<std::uint32_t>(x % 100000000u);
#if defined(__SSE2__)
    const __m128i digits = _mm_packus_epi16(eight_digit_vector(high), eight_digit_vector(low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_add_epi8(digits, _mm_set1_epi8('0')));
#else
    write_eight_digits(at, high);
    write_eight_digits(at + 8, low);
#endif
}

}  // namespace numbers
