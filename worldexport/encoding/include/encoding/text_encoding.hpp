// The two kinds of text an export holds. Record texts (identifiers, names,
// placement and ATIS texts) are code page 437 and are decoded on the way
// out. The file's path comes from the command line in the system's own
// encoding; it is made valid UTF-8 once per file (valid_utf8) and then
// written as it is.
#pragma once

#include <string_view>

#include "encoding/cp437.hpp"

namespace worldexport {

enum class TextEncoding { cp437, utf8 };

template <class Sink>
void write_text(Sink& sink, std::string_view text, TextEncoding encoding) {
    if (text.empty()) return;  // an empty view may hold no pointer at all
    if (encoding == TextEncoding::cp437) {
        write_cp437(sink, text);
    } else {
        sink.write(text.data(), text.size());
    }
}

}  // namespace worldexport
