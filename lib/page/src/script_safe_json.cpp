#include "page/script_safe_json.hpp"

#include <cstddef>
#include <cstdint>

#include "encoding/escaped_text.hpp"

namespace page {

namespace {

struct ScriptJsonEscapes {
    static std::string_view escape(std::uint8_t byte) {
        switch (byte) {
            case '<': return "\\u003c";
            case '>': return "\\u003e";
            case '&': return "\\u0026";
            default: return {};
        }
    }
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
    static std::size_t escape_utf8(std::string_view rest, std::string_view& replacement) {
        if (rest.starts_with("\xE2\x80\xA8")) {
            replacement = "\\u2028";
        } else if (rest.starts_with("\xE2\x80\xA9")) {
            replacement = "\\u2029";
        } else {
            return 0;
        }
        return 3;
    }
};

}  // namespace

void write_script_safe_json(print::Output& out, std::string_view json) {
    encoding::write_escaped<ScriptJsonEscapes>(out, json, encoding::TextEncoding::utf8);
}

}  // namespace page
