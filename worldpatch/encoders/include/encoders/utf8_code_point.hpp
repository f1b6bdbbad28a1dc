// Code points of a UTF-8 text, one at a time. Only well-formed sequences
// are code points: no overlong forms, no surrogates, nothing past U+10FFFF
// (the same rules as the export's valid_utf8).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace worldpatch {

struct CodePoint {
    char32_t value;
    std::size_t length;  // bytes of its sequence, 1 to 4
};

// The code point at the start of bytes (which must not be empty), or
// nothing when no well-formed sequence starts there.
std::optional<CodePoint> code_point_at(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace worldpatch
