// printf's "%.Nf" for the small precisions of the listings, without a
// general-purpose conversion. A double is m x 2^e exactly; for precisions up
// to 3, m x 10^N fits in 64 bits, so the value scaled by 10^N can be
// rounded exactly in integers: to nearest, ties to even, on the exact binary
// value, as printf rounds.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace print {

struct ScaledDecimal {
    bool negative;        // the sign bit: printf shows "-0.0" for -0.04
    std::uint64_t units;  // |value| x 10^precision, rounded
};

// The value in units of 10^-precision, or nothing when the exact integer
// method does not apply (precisions above 3, magnitudes of 2^52 and more,
// infinities and NaN).
inline std::optional<ScaledDecimal> scale_to_decimal(double value, int precision) {
    constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int exponent = biased_exponent == 0 ? -1074 : biased_exponent - 1075;
    // m < 2^53 and 10^3 < 2^10 keep the scaled mantissa below 2^63.
    if (precision < 0 || precision > 3 || biased_exponent == 0x7FF || (exponent >= 0 && mantissa != 0)) {
        return std::nullopt;
    }

    const bool negative = (bits >> 63) != 0;
    const int shift = -exponent;
    // Below 2^-64 the scaled value is under half a unit: it rounds to zero.
    if (mantissa == 0 || shift >= 64) return ScaledDecimal{negative, 0};
    const std::uint64_t scaled = mantissa * kPowersOfTen[precision];
    std::uint64_t units = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    return ScaledDecimal{negative, units};
}

// The same by one multiplication and one addition. Rounding is monotonic
// and a tie k + 1/2 and the whole number k + 1 are doubles, so the rounded
// product never passes a tie that the exact product has not reached, and
// the rounded sum with a half never passes k + 1: the integer part of the
// sum is the rounded value unless the sum lands on a whole number, where
// the exact product may be a tie or just short of one. There, and from 2^31
// units, for infinities and NaN, the exact method decides. The test of the
// sum only decides a branch, so the digits wait for the truncation alone.
inline std::optional<ScaledDecimal> scale_to_decimal_fast(double value, int precision) {
    constexpr double kPowersOfTen[] = {1, 10, 100, 1000};
    if (precision < 0 || precision > 3) return std::nullopt;
    const double magnitude = std::fabs(value) * kPowersOfTen[precision];
    if (!(magnitude < 0x1p31)) return scale_to_decimal(value, precision);
    const double rounded = magnitude + 0.5;
    const auto units = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded));
    if (rounded == static_cast<double>(units)) return scale_to_decimal(value, precision);
    return ScaledDecimal{std::signbit(value), units};
}

// The general case: writes "%.*f" of value into out (400 bytes, enough for
// any double at precisions up to 20) and returns the count written.
std::size_t format_fixed_slow(double value, int precision, char* out);

}  // namespace print
