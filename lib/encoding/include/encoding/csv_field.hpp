// A CSV field (RFC 4180). A field that holds a comma, a quote, a carriage
// return or a line feed is put in quotes, its quotes doubled; any other
// field is written as it is, so that plain values stay plain. The four
// bytes are ASCII, and code page 437 decoding never makes one.
#pragma once

#include <cstdint>
#include <string_view>

#include "encoding/escaped_text.hpp"
#include "encoding/plain_text.hpp"
#include "encoding/text_encoding.hpp"

namespace encoding {

// One pass over the bytes; find_first_of would search the text once per
// byte of the set.
inline bool csv_needs_quotes(std::string_view text) {
    for (const char c : text) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

// Inside the quotes of a quoted field only the quote is escaped, by itself.
struct CsvQuotedEscapes {
    static std::string_view escape(std::uint8_t byte) { return byte == '"' ? "\"\"" : std::string_view{}; }
};

template <class Sink>
void write_csv_field(Sink& sink, std::string_view text, TextEncoding encoding) {
    if (text.empty()) return;  // an empty view may hold no pointer at all
    if (plain_for_csv(text)) {
        sink.write(text.data(), text.size());
    } else if (!csv_needs_quotes(text)) {
        write_escaped<NoEscapes>(sink, text, encoding);
    } else {
        sink.write("\"", 1);
        write_escaped<CsvQuotedEscapes>(sink, text, encoding);
        sink.write("\"", 1);
    }
}

}  // namespace encoding
