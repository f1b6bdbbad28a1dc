/*
 * Decodes UTF-8 strictly: the lead byte fixes the length, each continuation byte adds six bits,
 * and checks on the finished value refuse what the byte pattern alone lets through. The validity
 * test steps through a text by the decoded lengths and stops at the first failure, so an empty
 * text is valid and surrogates are not.
 */
#include "port/utf8_code_point.hpp"

#include <cstdint>

namespace port {

std::optional<CodePoint> code_point_at(std::string_view bytes, Surrogates surrogates) {
    if (bytes.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return CodePoint{lead, 1};
    // The lead byte gives the length, its payload bits, and the smallest
    // code point of that length (below it the sequence is overlong).
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // C0 and C1 could only start overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // E2 82 AC builds 0x2, 0x82, then 0x20AC.
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800; F4 90 80 80 decodes to 0x110000, past the end.
    if (value < smallest || value > 0x10FFFF) return std::nullopt;
    if (surrogates == Surrogates::refused && value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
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

}  // namespace port
