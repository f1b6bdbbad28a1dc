// Code points of UTF-8 text, one at a time: the one decoder of the programs,
// for the texts of an edits file, the paths and labels of the exports and
// the file names of the system. A well-formed sequence is the shortest form
// of a code point up to U+10FFFF; a surrogate's three bytes (ED A0 80 to
// ED BF BF) are one only where the caller asks for them, as a Windows file
// name may hold an unpaired surrogate.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace port {

struct CodePoint {
    char32_t value;
    std::size_t length;  // bytes of its sequence, 1 to 4
};

enum class Surrogates { refused, taken };

// The code point at the start of bytes, or nothing when no well-formed
// sequence starts there (nor when bytes is empty).
std::optional<CodePoint> code_point_at(std::string_view bytes, Surrogates surrogates = Surrogates::refused);

bool is_valid_utf8(std::string_view bytes);

}  // namespace port
