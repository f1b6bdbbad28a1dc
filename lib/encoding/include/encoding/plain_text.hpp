// Nearly every text of a world file is plain ASCII that needs no quoting
// and no escape: a name like "ALDERMOOR". Such a text is written in one
// move, after one pass that looks at every byte without a branch (the
// texts are short, and an early exit would mispredict more than it saves);
// any other text takes the byte-by-byte path of its format.
#pragma once

#include <cstdint>
#include <string_view>

namespace encoding {

// No byte of 0x80 and above (which code page 437 decodes) and none that a
// CSV field must quote: a comma, a quote, a carriage return, a line feed.
inline bool plain_for_csv(std::string_view text) {
    bool special = false;
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        special |= (b >= 0x80) | (b == ',') | (b == '"') | (b == '\r') | (b == '\n');
    }
    return !special;
}

// No byte of 0x80 and above and none that a JSON string escapes: a control
// character, a quote, a backslash.
inline bool plain_for_json(std::string_view text) {
    bool special = false;
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        special |= (b >= 0x80) | (b < 0x20) | (b == '"') | (b == '\\');
    }
    return !special;
}

}  // namespace encoding
