// Nearly every text of a world file is plain ASCII that needs no quoting
// and no escape: a name like "ALDERMOOR". Such a text is written in one
// move, after one pass that looks at every byte without a branch (the
// texts are short, and an early exit would mispredict more than it saves);
// any other text takes the byte-by-byte path of its format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The bytes of an eight-byte word that are 0x80 and above or one of the
// four a CSV field quotes, as a nonzero word. A byte equal to c is a zero
// byte of w ^ c, which (x - 0x01..) & ~x & 0x80.. finds: its borrow can
// mark bytes beyond a real zero wrongly, but never marks a word that has
// none, and only whether there is one matters. Byte order plays no part.
inline std::uint64_t csv_special_bytes(std::uint64_t w) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    std::uint64_t zeros = 0;
    for (const std::uint64_t c : {std::uint64_t{','}, std::uint64_t{'"'}, std::uint64_t{'\r'}, std::uint64_t{'\n'}}) {
        const std::uint64_t x = w ^ (c * kOnes);
        zeros |= (x - kOnes) & ~x;
    }
    return (w | zeros) & kHighs;
}

// Copies a text that plain_for_csv would pass to `at` (room for its size)
// and returns the end of the copy, in one pass eight bytes at a time; for
// any other text returns null, the bytes copied by then scratch. Names and
// identifiers are nearly always such texts, and the byte-by-byte check
// and a separate copy of a short text cost more than the word loop.
inline char* copy_plain_for_csv(char* at, std::string_view text) {
    const char* from = text.data();
    std::size_t left = text.size();
    std::uint64_t special = 0;
    for (; left >= 8; left -= 8, from += 8, at += 8) {
        std::uint64_t w;
        std::memcpy(&w, from, 8);
        special |= csv_special_bytes(w);
        std::memcpy(at, &w, 8);
    }
    // The last bytes gathered into one word, zeros for the rest (a zero
    // byte is none of the four).
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < left; ++i) {
        const auto b = static_cast<std::uint8_t>(from[i]);
        tail |= std::uint64_t{b} << (8 * i);
        at[i] = static_cast<char>(b);
    }
    special |= csv_special_bytes(tail);
    return special == 0 ? at + left : nullptr;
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
