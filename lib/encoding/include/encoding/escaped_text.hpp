// The one loop behind every escaper of the exports (JSON strings, CSV
// fields, XML text): runs of bytes that stay as they are are written in one
// piece; an ASCII byte that its format escapes is written as its escape; a
// byte of 0x80 and above is a code page 437 character, decoded to UTF-8, or,
// in a path that is already valid UTF-8, part of a character that is kept.
//
// An escape table provides
//   static std::string_view escape(std::uint8_t ascii);  empty: keep the byte
// and, to escape characters of a UTF-8 text beyond ASCII, may provide
//   static std::size_t escape_utf8(std::string_view rest, std::string_view& replacement);
// which, given the text from a byte of 0x80 or above, returns the length
// of the sequence there that it replaces by replacement, or 0 to keep it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encoding/cp437.hpp"
#include "encoding/text_encoding.hpp"

namespace encoding {

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

template <class Escapes>
concept EscapeTable = requires(std::uint8_t byte) {
    { Escapes::escape(byte) } -> std::convertible_to<std::string_view>;
};

template <EscapeTable Escapes, class Sink>
void write_escaped(Sink& sink, std::string_view text, TextEncoding encoding) {
    if (text.empty()) return;  // an empty view may hold no pointer at all
    std::size_t run = 0;  // start of the bytes written as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        std::string_view replacement;
        std::size_t length = 1;
        if (byte < 0x80) {
            replacement = Escapes::escape(byte);
        } else if (encoding == TextEncoding::cp437) {
            const Utf8Sequence& s = kCp437High[byte - 0x80];
            replacement = std::string_view(s.bytes, s.size);
        } else if constexpr (requires(std::string_view rest, std::string_view& r) { Escapes::escape_utf8(rest, r); }) {
            if (const std::size_t replaced = Escapes::escape_utf8(text.substr(i), replacement); replaced > 0) {
                length = replaced;
            } else {
                replacement = {};
            }
        }
        if (replacement.empty()) continue;
        sink.write(text.data() + run, i - run);
        sink.write(replacement.data(), replacement.size());
        run = i + length;
        i += length - 1;
    }
    sink.write(text.data() + run, text.size() - run);
}

// Nothing escaped: code page 437 decoded, UTF-8 kept.
struct NoEscapes {
    static std::string_view escape(std::uint8_t) { return {}; }
};

// The UTF-8 form of a code page 437 text.
template <class Sink>
void write_cp437(Sink& sink, std::string_view text) {
    write_escaped<NoEscapes>(sink, text, TextEncoding::cp437);
}

}  // namespace encoding
