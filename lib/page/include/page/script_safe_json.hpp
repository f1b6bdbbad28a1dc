// JSON held in an HTML <script type="application/json"> element. The
// element ends at the first "</script" whatever JSON says about strings, and
// an HTML parser also reacts to "<!--" inside it; a world file's texts can
// hold either. JSON lets any character of a string be written as \uXXXX, so
// every <, > and & is written that way; none of them can occur in JSON
// outside a string. U+2028 and U+2029 are escaped too: JSON allows them raw,
// but older JavaScript string literals did not, and a page that is copied
// into a script should not break on them.
#pragma once

#include <string_view>

#include "print/output.hpp"

namespace page {

void write_script_safe_json(print::Output& out, std::string_view json);

}  // namespace page
