/*
 * Writes JSON text to a print::Output through write_script_safe, treating it as UTF-8.
 */
#include "page/script_safe_json.hpp"

namespace page {

void write_script_safe_json(print::Output& out, std::string_view json) { write_script_safe(out, json); }

}  // namespace page
