/*
 * Formats a double by splitting its bits into an integer mantissa and a power of two, scaling by a
 * power of ten, and rounding with shifts and masks. The rounded integer is then printed and the
 * decimal point set among its digits. No terminator is written; callers go by the returned count.
 */
#include "world/fixed_point.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace world {

namespace {

// Indexed by precision: its last index is the limit of 3 tested in format_fixed.
constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};

}  // namespace

std::size_t format_fixed(double value, int precision, char* out) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    // The bias of 1023 plus the 52 fraction bits, as the mantissa is taken as an integer;
    // subnormals have no implicit leading bit.
    const int exponent = biased_exponent == 0 ? -1074 : biased_exponent - 1075;

    // m < 2^53 and 10^3 < 2^10 keep the scaled mantissa below 2^63.
    if (precision < 0 || precision > 3 || biased_exponent == 0x7FF || (exponent >= 0 && mantissa != 0)) {
        return static_cast<std::size_t>(
            std::to_chars(out, out + 400, value, std::chars_format::fixed, precision).ptr - out);
    }

    const std::uint64_t scaled = mantissa * kPowersOfTen[precision];
    std::uint64_t units = 0;  // the value x 10^precision, rounded
    const int shift = -exponent;
    if (mantissa == 0) {
        units = 0;
    } else if (shift >= 64) {
        units = 0;  // scaled < 2^63 <= half of 2^shift: rounds down to zero
    } else {
        units = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        // A tie goes to the even neighbour: with two decimals 0.125 scales to 12.5 and gives 12,
        // while 0.375 scales to 37.5 and gives 38.
        if (rest > half || (rest == half && (units & 1) != 0)) ++units;
    }

    std::size_t n = 0;
    // Taken from the sign bit, so -0.001 with two decimals gives "-0.00".
    if ((bits >> 63) != 0) out[n++] = '-';
    // The digits of units, zero padded so that one stands before the point.
    char digits[32];
    const auto decimals = static_cast<std::size_t>(precision);
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, units).ptr - digits);
    const std::size_t padded = std::max(length, decimals + 1);
    // The ranges can overlap, hence memmove: units 12 with two decimals moves up one place to
    // become "012", printed as "0.12".
    std::memmove(digits + (padded - length), digits, length);
    std::memset(digits, '0', padded - length);
    const std::size_t whole = padded - decimals;
    std::memcpy(out + n, digits, whole);
    n += whole;
    if (decimals > 0) {
        out[n++] = '.';
        std::memcpy(out + n, digits + whole, decimals);
        n += decimals;
    }
    return n;
}

}  // namespace world
