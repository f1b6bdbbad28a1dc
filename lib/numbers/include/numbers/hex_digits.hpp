// Sixteen hex digits read back as the 64-bit value they write: a record's
// digest after its "x", a finding's id. Digits in either case are taken, as
// a spreadsheet may change them; anything else is no value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace numbers {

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
