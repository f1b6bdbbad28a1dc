/*
 * Converts text between UTF-16 and UTF-8, going through one code point at a time and accepting
 * damaged input instead of failing. Both public functions walk their input once: they decode a
 * code point, append it in the other encoding and step past what it used. A surrogate without its
 * partner is written as three bytes, and decode_utf8 accepts those bytes, so any UTF-16 text
 * survives the trip to UTF-8 and back. The other direction can lose data, since each byte that
 * starts no sequence becomes U+FFFD.
 */
#include "port/utf16.hpp"

#include <cstddef>
#include <cstdint>

namespace port {

namespace {

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, which splits into D83D
        // and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// One sequence of UTF-8 (or a surrogate's three bytes) at text[at]: its
// code point and length, or length 0 when the bytes there start none.
struct Decoded {
    char32_t c = 0;
    std::size_t length = 0;
};

Decoded decode_utf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    // The lead byte gives the length, its payload bits, and the smallest
    // code point of that length (below it the sequence is overlong).
    std::size_t length = 4;
    char32_t c = lead & 0x07;
    char32_t smallest = 0x10000;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        smallest = 0x800;
    } else if (lead < 0xF0 || lead > 0xF4) {
        return {};
    }
    // The caller keeps at below text.size(), so the subtraction cannot wrap, and no byte past the
    // end is read below.
    if (text.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, and F4 90 80 80 to 0x110000; both are refused here.
    if (c < smallest || c > 0x10FFFF) return {};
    return {c, length};
}

}  // namespace

std::string utf8_from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        append_utf8(out, c);
    }
    return out;
}

std::u16string utf16_from_utf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Decoded d = decode_utf8(text, at);
        if (d.length == 0) {
            out += u'\uFFFD';
            // Steps over one byte only, so a good character behind a broken lead is kept: C3 41
            // gives U+FFFD and then "A".
            ++at;
            continue;
        }
        append_utf16(out, d.c);
        at += d.length;
    }
    return out;
}

}  // namespace port
