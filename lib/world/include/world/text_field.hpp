// Fixed-width text fields are zero padded and carry no terminating zero when
// the text fills the field. The text of a field is its bytes up to the first
// zero, or all of them; it is viewed in place, in the record's own buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace world {

// The zero is looked for eight bytes at a time, by the carry trick that
// marks a zero byte's top bit: the names of a listing are 24 bytes, which a
// call of memchr spends more time setting up for than searching.
inline std::string_view fixed_text(const std::uint8_t* field, std::size_t width) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kTops = 0x8080808080808080u;
    std::size_t at = 0;
    for (; at + 8 <= width; at += 8) {
        // Read lowest byte first, whatever the machine's order: borrows run
        // only upward from a zero byte, so the lowest marked byte is the
        // first zero. (A compiler makes one load of this on a little-endian
        // machine.)
        std::uint64_t word = 0;
        for (int byte = 7; byte >= 0; --byte) word = (word << 8) | field[at + static_cast<std::size_t>(byte)];
        const std::uint64_t marks = (word - kOnes) & ~word & kTops;
        if (marks != 0) return {reinterpret_cast<const char*>(field), at + static_cast<std::size_t>(std::countr_zero(marks) / 8)};
    }
    // The last bytes, fewer than eight (an identifier's five), one by one.
    while (at < width && field[at] != 0) ++at;
    return {reinterpret_cast<const char*>(field), at};
}

}  // namespace world
