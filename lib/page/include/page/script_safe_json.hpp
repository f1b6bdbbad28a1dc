// JSON held in an HTML <script type="application/json"> element. The
// element ends at the first "</script" whatever JSON says about strings, and
// an HTML parser also reacts to "<!--" inside it; a world file's texts can
// hold either. JSON lets any character of a string be written as \uXXXX, so
// every <, > and & is written that way; none of them can occur in JSON
// outside a string. U+2028 and U+2029 are escaped too: JSON allows them raw,
// but older JavaScript string literals did not, and a page that is copied
// into a script should not break on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encoding/escaped_text.hpp"

#include "print/output.hpp"

namespace page {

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

// A text that goes into a JSON string of the element as it is: no byte of
// 0x80 and above (code page 437 decodes those, and E2 leads U+2028 and
// U+2029), none JSON escapes (a control character, a quote, a backslash)
// and none of <, > and &. One pass without a branch, as for the plain texts
// of the data formats.
inline bool plain_for_script_json(std::string_view text) {
    bool special = false;
    for (const char c : text) {
        const auto b = static_cast<std::uint8_t>(c);
        special |= (b >= 0x80) | (b < 0x20) | (b == '"') | (b == '\\') | (b == '<') | (b == '>') | (b == '&');
    }
    return !special;
}

template <class Sink>
void write_script_safe(Sink& out, std::string_view json) {
    encoding::write_escaped<ScriptJsonEscapes>(out, json, encoding::TextEncoding::utf8);
}

void write_script_safe_json(print::Output& out, std::string_view json);

// A sink that makes the JSON it is given safe for the element as it goes:
// a piece with none of <, > and & and no byte E2 (the lead of U+2028 and
// U+2029) goes on as it is after one look at each byte, which is what
// nearly every piece of a page is. Numbers go straight into the sink's own
// room, as their digits never need an escape; text already made safe (a
// column, escaped as its values came) goes on verbatim.
template <class Sink>
class ScriptSafeSink {
public:
    explicit ScriptSafeSink(Sink& sink) : sink_(sink) {}

    void write(const char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const char c = bytes[i];
            if (c == '<' || c == '>' || c == '&' || c == '\xE2') {
                write_script_safe(sink_, std::string_view(bytes, n));
                return;
            }
        }
        sink_.write(bytes, n);
    }
    void write_verbatim(const char* bytes, std::size_t n) { sink_.write(bytes, n); }
    char* room(std::size_t n)
        requires requires(Sink& s, std::size_t k) { s.room(k); }
    {
        return sink_.room(n);
    }
    void commit(std::size_t n) { sink_.commit(n); }

private:
    Sink& sink_;
};

}  // namespace page
