// A 64-bit value as sixteen lower-case hex digits, and the digits read back
// as the value they write: a record's digest after its "x", a finding's id.
// Digits in either case are read, as a spreadsheet may change them;
// anything else is no value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "print/digit_lanes.hpp"

namespace numbers {

// The eight hex digits of x in the bytes of a word, the first (the most
// significant nibble) in the lowest byte, as print::store_lanes stores
// them: the nibbles are spread a byte each, turned last to first, and each
// gets '0', and 'a' - '9' - 1 more from 10 up (adding 6 carries into bit 4
// exactly there). One word's bytes are worked out at once, where a table of
// byte pairs stored two bytes at a time made the copy that read them back
// wait for eight stores.
inline std::uint64_t eight_hex_digit_lanes(std::uint32_t x) {
    std::uint64_t t = x;
    // Each step puts the upper half of every group in the lower bytes, so
    // that the first digit ends in the lowest byte.
    t = ((t & 0x0000FFFFu) << 32) | (t >> 16);
    t = ((t & 0x000000FF000000FFu) << 16) | ((t >> 8) & 0x000000FF000000FFu);
    t = ((t & 0x000F000F000F000Fu) << 8) | ((t >> 4) & 0x000F000F000F000Fu);
    const std::uint64_t letters = ((t + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    return t + 0x3030303030303030u + letters * ('a' - '9' - 1);
}

// Writes value as sixteen hex digits at `at`.
inline void write_sixteen_hex_digits(char* at, std::uint64_t value) {
    print::store_lanes(at, eight_hex_digit_lanes(static_cast<std::uint32_t>(value >> 32)));
    print::store_lanes(at + 8, eight_hex_digit_lanes(static_cast<std::uint32_t>(value)));
}

// Eight hex digits at once from the bytes of a word, the first in the
// lowest byte, or nothing when a byte is no hex digit. Each byte is told
// apart in its own lane: adding a bias to a byte below 0x80 sets the lane's
// top bit exactly when the byte is at least the bias's complement, without
// a carry into the next lane. A byte from 0x80 up fails both ranges in its
// own lane whatever it carries on, and only such a byte carries, so the
// word is refused whole. A digit's value is its low nibble, and 9 more for
// a letter, the bytes with 0x40 set.
inline std::optional<std::uint32_t> eight_hex_digits(const char* at) {
    std::uint64_t w = 0;
    for (int byte = 7; byte >= 0; --byte) w = (w << 8) | static_cast<unsigned char>(at[byte]);
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t tops = ones * 0x80;
    const std::uint64_t lower = w | (ones * 0x20);
    const std::uint64_t digits = (w + ones * (0x80 - '0')) & ~(w + ones * (0x80 - '9' - 1));
    const std::uint64_t letters = (lower + ones * (0x80 - 'a')) & ~(lower + ones * (0x80 - 'f' - 1));
    if (((digits | letters) & tops) != tops) return std::nullopt;
    const std::uint64_t nibbles = (w & (ones * 0x0F)) + ((w >> 6) & ones) * 9;
    // Pairs of nibbles into bytes, pairs of bytes into 16 bits, then the two
    // halves, the first digit ending up the most significant.
    const std::uint64_t bytes = ((nibbles << 4) | (nibbles >> 8)) & 0x00FF00FF00FF00FFu;
    const std::uint64_t halves = ((bytes << 8) | (bytes >> 16)) & 0x0000FFFF0000FFFFu;
    return static_cast<std::uint32_t>((halves << 16) | (halves >> 32));
}

inline std::optional<std::uint64_t> parse_sixteen_hex_digits(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    const std::optional<std::uint32_t> high = eight_hex_digits(text.data());
    const std::optional<std::uint32_t> low = eight_hex_digits(text.data() + 8);
    if (!high || !low) return std::nullopt;
    return (std::uint64_t{*high} << 32) | *low;
}

}  // namespace numbers
