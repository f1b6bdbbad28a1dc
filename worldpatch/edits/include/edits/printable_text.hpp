// A text from an edits file as a message can quote it: at most `longest`
// characters, with control characters, bytes of malformed UTF-8 and the quote
// written as \xNN, so that a hostile edits file cannot put terminal control
// sequences or endless lines on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace worldpatch {

std::string printable_text(std::string_view text, std::size_t longest = 40);

}  // namespace worldpatch
