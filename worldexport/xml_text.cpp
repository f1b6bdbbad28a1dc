/*
 * Turns text into UTF-8 that can stand in XML content or in a quoted attribute value. The two
 * string writers reduce their input to code points, one through cp437_code_point and one by
 * decoding UTF-8, and pass each to write_xml_char, which escapes, replaces or encodes it. Nothing
 * is kept between calls, so a UTF-8 sequence must lie whole within one string.
 */
#include "worldexport/xml_text.hpp"

#include <cstdint>

#include "worldexport/cp437_stand_in.hpp"

namespace worldexport {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void put(world::Output& out, std::string_view s) { out.write(s.data(), s.size()); }

// Expects neither a surrogate nor a value past U+10FFFF, as it checks for neither. U+00E9 takes
// the second branch: 0xC0 | 3, then 0x80 | 0x29, giving C3 A9.
void put_utf8(world::Output& out, char32_t c) {
    char bytes[4];
    std::size_t n = 0;
    if (c < 0x80) {
        bytes[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.write(bytes, n);
}

// The length of the well-formed UTF-8 sequence at the start of s and its
// code point, or 0 when s does not start with one (a stray continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF, a sequence cut
// short).
std::size_t decode_utf8(std::string_view s, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t b0 = byte(0);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // E0 80 AF gets this far as 0x2F and is refused for being below 0x800. c has been changed by
    // then, so callers must test the length first.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

void write_xml_char(world::Output& out, char32_t c) {
    switch (c) {
    case '<': put(out, "&lt;"); return;
    case '>': put(out, "&gt;"); return;
    case '&': put(out, "&amp;"); return;
    case '"': put(out, "&quot;"); return;
    case '\'': put(out, "&apos;"); return;
    // Written raw in an attribute value, these three would be normalized to spaces by an XML
    // parser.
    case '\t': put(out, "&#9;"); return;
    case '\n': put(out, "&#10;"); return;
    case '\r': put(out, "&#13;"); return;
    default: break;
    }
    // XML 1.0 forbids these even as numeric references.
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) c = kReplacement;
    put_utf8(out, c);
}

void write_xml_cp437(world::Output& out, std::string_view cp437) {
    for (const char ch : cp437) write_xml_char(out, cp437_code_point(static_cast<unsigned char>(ch)));
}

void write_xml_utf8(world::Output& out, std::string_view utf8) {
    while (!utf8.empty()) {
        char32_t c = 0;
        const std::size_t n = decode_utf8(utf8, c);
        write_xml_char(out, n == 0 ? kReplacement : c);
        // Only one byte is dropped after a failure, so E2 82 41 gives two replacements and still
        // keeps the A.
        utf8.remove_prefix(n == 0 ? 1 : n);
    }
}

}  // namespace worldexport
