// Texts in an XML document. The world file's texts are code page 437 bytes
// and the paths come from the command line; either may hold bytes that XML
// cannot carry, and the document must still parse whatever the file holds.
//
// Both are written as XML character data that is usable in element content
// and in a quoted attribute value alike: <, >, &, " and ' escaped; tab, line
// feed and carriage return as character references (a parser would
// otherwise turn them into blanks in an attribute and fold CR LF into LF);
// the other control characters below U+0020, which XML 1.0 cannot hold in
// any form, and the non-characters U+FFFE and U+FFFF as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encoding/escaped_text.hpp"
#include "print/output.hpp"

namespace encoding {

// The escape table of XML character data (escaped_text.hpp).
struct XmlEscapes {
    static std::string_view escape(std::uint8_t byte) {
        switch (byte) {
            case '<': return "&lt;";
            case '>': return "&gt;";
            case '&': return "&amp;";
            case '"': return "&quot;";
            case '\'': return "&apos;";
            case '\t': return "&#9;";
            case '\n': return "&#10;";
            case '\r': return "&#13;";
            default: return byte < 0x20 ? kReplacementCharacter : std::string_view{};
        }
    }
    // U+FFFE and U+FFFF (EF BF BE, EF BF BF) are well-formed UTF-8 but no
    // XML characters. The characters of code page 437 are all ones XML can
    // hold.
    static std::size_t escape_utf8(std::string_view rest, std::string_view& replacement) {
        if (!rest.starts_with("\xEF\xBF\xBE") && !rest.starts_with("\xEF\xBF\xBF")) return 0;
        replacement = kReplacementCharacter;
        return 3;
    }
};

// A text already valid UTF-8 into any sink (an EncodedPath's, say).
template <class Sink>
void write_xml_valid_utf8(Sink& sink, std::string_view utf8) {
    write_escaped<XmlEscapes>(sink, utf8, TextEncoding::utf8);
}

// A text of the file: every byte is a code page 437 character.
void write_xml_cp437(print::Output& out, std::string_view cp437);

// A text that should be UTF-8 (a path): every byte that does not belong to a
// well-formed UTF-8 sequence becomes U+FFFD, as in the other formats.
void write_xml_utf8(print::Output& out, std::string_view utf8);

}  // namespace encoding
