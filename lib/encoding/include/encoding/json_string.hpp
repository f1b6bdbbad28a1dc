// A JSON string (RFC 8259): the text in quotes, with the quote, the
// backslash and every control character below 0x20 escaped. The bytes 0x7F
// and above need no escape once they are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "encoding/escaped_text.hpp"
#include "encoding/plain_text.hpp"
#include "encoding/text_encoding.hpp"

namespace encoding {

struct JsonEscapes {
    static std::string_view escape(std::uint8_t byte) {
        if (byte >= 0x20) {
            if (byte == '"') return "\\\"";
            if (byte == '\\') return "\\\\";
            return {};
        }
        return {kControls[byte].data(), kControls[byte][1] == 'u' ? std::size_t{6} : std::size_t{2}};
    }

private:
    // The short escapes where JSON has one, \u00XX for the others.
    static constexpr std::array<std::array<char, 6>, 32> kControls = [] {
        std::array<std::array<char, 6>, 32> table{};
        for (int c = 0; c < 32; ++c) {
            table[c] = {'\\', 'u', '0', '0', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 0xF]};
        }
        table['\b'] = {'\\', 'b'};
        table['\f'] = {'\\', 'f'};
        table['\n'] = {'\\', 'n'};
        table['\r'] = {'\\', 'r'};
        table['\t'] = {'\\', 't'};
        return table;
    }();
};

template <class Sink>
void write_json_string(Sink& sink, std::string_view text, TextEncoding encoding) {
    sink.write("\"", 1);
    if (plain_for_json(text)) {
        if (!text.empty()) sink.write(text.data(), text.size());  // an empty view may hold no pointer
    } else {
        write_escaped<JsonEscapes>(sink, text, encoding);
    }
    sink.write("\"", 1);
}

}  // namespace encoding
