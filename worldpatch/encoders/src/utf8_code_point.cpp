/*
 * Decodes UTF-8 one sequence at a time: the lead byte sets the length and the bounds of the second
 * byte, and each later byte adds six bits. The validity check repeats this until the text is used
 * up or a sequence fails.
 */
#include "encoders/utf8_code_point.hpp"

#include <cstdint>

namespace worldpatch {

std::optional<CodePoint> code_point_at(std::string_view bytes) {
    // Where char is signed, a byte from 0x80 up would be negative without the cast, and the
    // comparisons with low and high would go wrong.
    auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = at(0);
    if (lead < 0x80) return CodePoint{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // The second byte's range rules out overlong forms, surrogates and code
    // points past U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return std::nullopt;
    }
    // The size is tested first, so that a sequence cut short is refused before at(1) reads past
    // the end.
    if (bytes.size() < length || at(1) < low || at(1) > high) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80) return std::nullopt;
        // For 0xC3 0xA9, value starts as 3 and becomes 3 * 64 + 0x29, which is U+00E9.
        value = (value << 6) | (at(i) & 0x3F);
    }
    return CodePoint{value, length};
}

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto point = code_point_at(bytes);
        if (!point) return false;
        bytes.remove_prefix(point->length);
    }
    return true;
}

}  // namespace worldpatch
