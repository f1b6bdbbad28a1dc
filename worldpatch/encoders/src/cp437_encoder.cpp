/*
 * Encoding looks each character up in a reversed copy of the export's table, built on the first
 * call and shared unchanged by later ones. The text is taken one code point at a time, and the
 * first that cannot be encoded ends the call with a refusal and no partial bytes.
 */
#include "encoders/cp437_encoder.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "encoding/cp437.hpp"
#include "port/utf8_code_point.hpp"

namespace worldpatch {

namespace {

// The export's table turned round: each character of the bytes 0x80 to 0xFF
// with its byte, sorted by the character.
using CharacterByte = std::pair<char32_t, std::uint8_t>;

std::array<CharacterByte, 128> make_inverse() {
    std::array<CharacterByte, 128> inverse{};
    for (std::size_t i = 0; i < inverse.size(); ++i) {
        const encoding::Utf8Sequence& s = encoding::kCp437High[i];
        const auto point = port::code_point_at(std::string_view(s.bytes, s.size));
        // Index 0 is byte 0x80 and index 127 is 0xFF. An entry that does not decode gets character
        // 0, which the encoder never looks up.
        inverse[i] = {point ? point->value : 0, static_cast<std::uint8_t>(0x80 + i)};
    }
    // The binary search in encode_cp437 depends on this order.
    std::sort(inverse.begin(), inverse.end());
    return inverse;
}

std::string code_point_name(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

}  // namespace

Cp437Text encode_cp437(std::string_view utf8) {
    static const std::array<CharacterByte, 128> inverse = make_inverse();
    Cp437Text text;
    while (!utf8.empty()) {
        const auto point = port::code_point_at(utf8);
        if (!point) return {{}, "not valid UTF-8"};
        utf8.remove_prefix(point->length);
        if (point->value == 0) return {{}, "a zero character (U+0000) would end the text"};
        if (point->value < 0x80) {
            text.bytes.push_back(static_cast<char>(point->value));
            continue;
        }
        // Byte 0 sorts before any real byte, so the search lands on the character's own entry if
        // there is one: U+00E9 finds 0x82.
        const auto found = std::lower_bound(inverse.begin(), inverse.end(), CharacterByte{point->value, 0});
        if (found == inverse.end() || found->first != point->value) {
            return {{}, "the character " + code_point_name(point->value) + " has no code page 437 byte"};
        }
        text.bytes.push_back(static_cast<char>(found->second));
    }
    return text;
}

}  // namespace worldpatch
