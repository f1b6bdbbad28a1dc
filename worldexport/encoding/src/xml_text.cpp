#include "encoding/xml_text.hpp"

#include <cstdint>
#include <string>

#include "encoding/cp437.hpp"
#include "encoding/valid_utf8.hpp"

namespace worldexport {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void put(print::Output& out, std::string_view s) { out.write(s.data(), s.size()); }

// What an ASCII byte becomes, or an empty view when it stays as it is.
std::string_view escaped(std::uint8_t byte) {
    switch (byte) {
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '&': return "&amp;";
        case '"': return "&quot;";
        case '\'': return "&apos;";
        case '\t': return "&#9;";
        case '\n': return "&#10;";
        case '\r': return "&#13;";
        default: return byte < 0x20 ? kReplacement : std::string_view{};
    }
}

}  // namespace

void write_xml_cp437(print::Output& out, std::string_view cp437) {
    if (cp437.empty()) return;  // an empty view may hold no pointer at all
    std::size_t run = 0;  // start of the bytes written as they are
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(cp437[i]);
        const std::string_view replacement = byte < 0x80 ? escaped(byte) : std::string_view{};
        if (byte < 0x80 && replacement.empty()) continue;
        out.write(cp437.data() + run, i - run);
        if (byte < 0x80) {
            put(out, replacement);
        } else {
            // The characters of 0x80 to 0xFF are all ones XML can hold.
            const Utf8Sequence& s = kCp437High[byte - 0x80];
            out.write(s.bytes, s.size);
        }
        run = i + 1;
    }
    out.write(cp437.data() + run, cp437.size() - run);
}

void write_xml_utf8(print::Output& out, std::string_view utf8) {
    const std::string text = valid_utf8(utf8);
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        std::string_view replacement;
        std::size_t length = 1;
        if (byte < 0x80) {
            replacement = escaped(byte);
        } else if (byte == 0xEF && text.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < text.size() &&
                   (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            // U+FFFE and U+FFFF are well-formed UTF-8 but no XML characters.
            replacement = kReplacement;
            length = 3;
        }
        if (replacement.empty()) continue;
        out.write(text.data() + run, i - run);
        put(out, replacement);
        run = i + length;
        i += length - 1;
    }
    out.write(text.data() + run, text.size() - run);
}

}  // namespace worldexport
