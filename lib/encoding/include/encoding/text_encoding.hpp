// The two kinds of text an export holds. Record texts (identifiers, names,
// placement and ATIS texts) are code page 437 and are decoded on the way
// out. The file's path comes from the command line in the system's own
// encoding; it is made valid UTF-8 once per file (valid_utf8) and then
// written as it is.
#pragma once

namespace encoding {

enum class TextEncoding { cp437, utf8 };

}  // namespace encoding
