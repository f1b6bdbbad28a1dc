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

inline std::optional<std::uint64_t> parse_sixteen_hex_digits(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = (value << 4) | digit;
    }
    return value;
}

}  // namespace numbers
