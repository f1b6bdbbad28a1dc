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

#include <string_view>

#include "print/output.hpp"

namespace worldexport {

// A text of the file: every byte is a code page 437 character.
void write_xml_cp437(print::Output& out, std::string_view cp437);

// A text that should be UTF-8 (a path): every byte that does not belong to a
// well-formed UTF-8 sequence becomes U+FFFD, as in the other formats.
void write_xml_utf8(print::Output& out, std::string_view utf8);

}  // namespace worldexport
