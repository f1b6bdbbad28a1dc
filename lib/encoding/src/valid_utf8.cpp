/*
 * Rebuilds the text front to back, one decoded code point at a time.
 */
#include "encoding/valid_utf8.hpp"

#include "port/utf8_code_point.hpp"

namespace encoding {

std::string valid_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto point = port::code_point_at(bytes);
        if (!point) {
            text += "\xEF\xBF\xBD";
            // Skips one byte only, so decoding resumes at the next: FF 41 gives U+FFFD, then "A".
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.data(), point->length);
            bytes.remove_prefix(point->length);
        }
    }
    return text;
}

}  // namespace encoding
