// Decimal digits worked out eight at once in the lanes of one 64-bit word,
// without a division: the listings' fixed-width numbers and the exports'
// shortest doubles both write their digits from these lanes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace print {

// The eight digits of x < 10^8 (zeros in front where it has fewer) worked
// out at once in the lanes of one 64-bit word, the first digit in the
// lowest byte: the two halves of four digits go into 32-bit lanes, each is
// split into two pairs in 16-bit lanes, each pair into two digits in bytes.
// Every split is a multiplication by a scaled reciprocal, exact for the
// lane's range (n x 10486 >> 20 is n / 100 below 10^4, n x 103 >> 10 is
// n / 10 below 100), and no lane's product reaches the next lane's kept
// bits. The test tries every x.
inline std::uint64_t eight_digit_lanes(std::uint32_t x) {
    const std::uint64_t halves = (x / 10000) | (std::uint64_t{x % 10000} << 32);
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t pairs = hundreds | ((halves - 100 * hundreds) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;
    return (tens | ((pairs - 10 * tens) << 8)) + 0x3030303030303030u;
}

// Stores a word of digit lanes, lowest byte first whatever the machine's
// byte order.
inline void store_lanes(char* at, std::uint64_t lanes) {
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t turned = 0;
        for (int byte = 0; byte < 8; ++byte) turned = (turned << 8) | ((lanes >> (8 * byte)) & 0xFF);
        lanes = turned;
    }
    std::memcpy(at, &lanes, sizeof lanes);
}

}  // namespace print
