#include "page/script_safe_json.hpp"

#include <cstddef>

namespace worldexport {

void write_script_safe_json(print::Output& out, std::string_view json) {
    if (json.empty()) return;  // an empty view may hold no pointer at all
    std::size_t run = 0;  // start of the bytes written as they are
    for (std::size_t i = 0; i < json.size(); ++i) {
        std::string_view escape;
        std::size_t length = 1;
        switch (json[i]) {
            case '<': escape = "\\u003c"; break;
            case '>': escape = "\\u003e"; break;
            case '&': escape = "\\u0026"; break;
            case '\xE2':
                // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
                if (json.substr(i, 3) == "\xE2\x80\xA8") escape = "\\u2028";
                if (json.substr(i, 3) == "\xE2\x80\xA9") escape = "\\u2029";
                length = 3;
                break;
            default: break;
        }
        if (escape.empty()) continue;
        out.write(json.data() + run, i - run);
        out.write(escape.data(), escape.size());
        run = i + length;
        i += length - 1;
    }
    out.write(json.data() + run, json.size() - run);
}

}  // namespace worldexport
