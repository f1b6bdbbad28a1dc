// Texts on their way into a world file: UTF-8, as the export wrote them and
// as a spreadsheet saves them, back to the file's code page 437. The
// characters of the bytes 0x80 to 0xFF are those of the export's own table
// (kCp437High), so that a text goes in exactly as it came out; ASCII stays
// as it is. A zero byte would end the text, and a character the code page
// lacks has no byte: both are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace worldpatch {

struct Cp437Text {
    std::string bytes;   // the code page 437 bytes, when the text has them
    std::string refusal; // else why not
};

Cp437Text encode_cp437(std::string_view utf8);

}  // namespace worldpatch
