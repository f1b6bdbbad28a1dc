/*
 * Runs the shared escaping loop with the XML table into print::Output.
 */
#include "encoding/xml_text.hpp"

#include "encoding/valid_utf8.hpp"

namespace encoding {

void write_xml_cp437(print::Output& out, std::string_view cp437) {
    write_escaped<XmlEscapes>(out, cp437, TextEncoding::cp437);
}

void write_xml_utf8(print::Output& out, std::string_view utf8) {
    // The temporary string lives until the call returns, so the view of it holds.
    write_escaped<XmlEscapes>(out, valid_utf8(utf8), TextEncoding::utf8);
}

}  // namespace encoding
