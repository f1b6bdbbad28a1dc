// Binary-coded decimal: frequencies are stored one decimal digit to four
// bits, the most significant digit in the highest bits (0x0344 is 344).
#pragma once

#include <cstdint>
#include <optional>

namespace world {

// The value of the low `digits` BCD digits of bcd (1 to 8), or nothing when
// one of them is above 9.
inline std::optional<std::uint32_t> bcd_value(std::uint32_t bcd, int digits) {
    std::uint32_t value = 0;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        const std::uint32_t digit = (bcd >> shift) & 0xF;
        if (digit > 9) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The `digits` BCD digits (1 to 8) of value, which is below 10^digits.
inline std::uint32_t bcd_digits(std::uint32_t value, int digits) {
    std::uint32_t bcd = 0;
    for (int shift = 0; shift < 4 * digits; shift += 4) {
        bcd |= (value % 10) << shift;
        value /= 10;
    }
    return bcd;
}

}  // namespace world
