// A guess at the 8-bit encoding a text that is not UTF-8 was saved in, for
// a message that tells the user how to save it instead: a spreadsheet on
// Windows saves "CSV" in the system's code page (Windows-1252 in Western
// Europe and the Americas), a DOS tool in code page 437.
#pragma once

#include <string_view>

namespace worldpatch {

// "Windows-1252" or "code page 437"; empty for a text of ASCII alone.
std::string_view text_encoding_guess(std::string_view bytes);

}  // namespace worldpatch
