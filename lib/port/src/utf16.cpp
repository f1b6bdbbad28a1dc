/*
 * Converts between UTF-16 and UTF-8 by decoding one code point at a time and appending it in the
 * other encoding. An unpaired surrogate becomes a three-byte sequence and comes back as the same
 * unit, so any UTF-16 text survives the round trip through UTF-8. Malformed UTF-8 does not: it
 * turns into U+FFFD.
 */
#include "port/utf16.hpp"

#include <cstddef>

#include "port/utf8_code_point.hpp"

namespace port {

namespace {

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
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
        // What remains fits in 20 bits, ten for each surrogate.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::string utf8_from_utf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        append_utf8(out, c);
    }
    return out;
}

std::u16string utf16_from_utf8(std::string_view text) {
    std::u16string out;
    // Enough without growing: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto point = code_point_at(text.substr(at), Surrogates::taken);
        if (!point) {
            out += u'\uFFFD';
            // Skips one byte, not the length the lead promised: E2 82 41 gives two U+FFFD and
            // keeps the 'A'.
            ++at;
            continue;
        }
        append_utf16(out, point->value);
        at += point->length;
    }
    return out;
}

}  // namespace port
