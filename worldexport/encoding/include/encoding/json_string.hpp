// A JSON string (RFC 8259): the text in quotes, with the quote, the
// backslash and every control character below 0x20 escaped. The bytes 0x7F
// and above need no escape once they are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encoding/plain_text.hpp"
#include "encoding/text_encoding.hpp"

namespace worldexport {

template <class Sink>
void write_json_string(Sink& sink, std::string_view text, TextEncoding encoding) {
    sink.write("\"", 1);
    if (plain_for_json(text)) {
        if (!text.empty()) sink.write(text.data(), text.size());  // an empty view may hold no pointer
        sink.write("\"", 1);
        return;
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        write_text(sink, text.substr(run, i - run), encoding);
        run = i + 1;
        switch (byte) {
            case '"': sink.write("\\\"", 2); break;
            case '\\': sink.write("\\\\", 2); break;
            case '\b': sink.write("\\b", 2); break;
            case '\f': sink.write("\\f", 2); break;
            case '\n': sink.write("\\n", 2); break;
            case '\r': sink.write("\\r", 2); break;
            case '\t': sink.write("\\t", 2); break;
            default: {
                const char escape[6] = {'\\', 'u', '0', '0', "0123456789abcdef"[byte >> 4],
                                        "0123456789abcdef"[byte & 0xF]};
                sink.write(escape, sizeof escape);
            }
        }
    }
    write_text(sink, text.substr(run), encoding);
    sink.write("\"", 1);
}

}  // namespace worldexport
