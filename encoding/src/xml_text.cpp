#include "encoding/xml_text.hpp"

#include <cstdint>
#include <string>

#include "encoding/escaped_text.hpp"
#include "encoding/valid_utf8.hpp"

namespace worldexport {

namespace {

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

}  // namespace

void write_xml_cp437(print::Output& out, std::string_view cp437) {
    write_escaped<XmlEscapes>(out, cp437, TextEncoding::cp437);
}

void write_xml_utf8(print::Output& out, std::string_view utf8) {
    // The temporary string outlives the call that views it.
    write_escaped<XmlEscapes>(out, valid_utf8(utf8), TextEncoding::utf8);
}

}  // namespace worldexport
