// A record's digest as the exports write it: the letter x, then 16
// lower-case hex digits. The letter comes first so that no spreadsheet
// takes the digest for a number: 123e4567 would read as 1.23e+571.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/hex_digits.hpp"

namespace records {

struct RecordDigest {
    std::uint64_t value = 0;
    bool operator==(const RecordDigest&) const = default;
};

inline constexpr std::size_t kDigestTextSize = 17;

struct DigestText {
    std::array<char, kDigestTextSize> chars{};
    std::string_view view() const { return {chars.data(), chars.size()}; }
};

// The two hex digits of each byte value, for a digest's eight bytes.
inline constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char kHex[] = "0123456789abcdef";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t b = 0; b < pairs.size(); ++b) pairs[b] = {kHex[b >> 4], kHex[b & 0xF]};
    return pairs;
}();

inline DigestText digest_text(RecordDigest digest) {
    DigestText text;
    text.chars[0] = 'x';
    for (std::size_t i = 0; i < 8; ++i) {
        const std::array<char, 2>& pair = kHexPairs[(digest.value >> (8 * (7 - i))) & 0xFF];
        text.chars[1 + 2 * i] = pair[0];
        text.chars[2 + 2 * i] = pair[1];
    }
    return text;
}

// The digest a text names, or none when it is not one (the letter, then
// exactly 16 hex digits; upper-case digits are taken too, as a spreadsheet
// may change them).
inline std::optional<RecordDigest> parse_digest(std::string_view text) {
    if (text.size() != kDigestTextSize || (text[0] != 'x' && text[0] != 'X')) return std::nullopt;
    const std::optional<std::uint64_t> value = numbers::parse_sixteen_hex_digits(text.substr(1));
    if (!value) return std::nullopt;
    return RecordDigest{*value};
}

}  // namespace records
