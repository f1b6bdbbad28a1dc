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

inline DigestText digest_text(RecordDigest digest) {
    DigestText text;
    text.chars[0] = 'x';
    numbers::write_sixteen_hex_digits(text.chars.data() + 1, digest.value);
    return text;
}

// Writes the digest's text into the room a sink lends (print::Output,
// print::RoomSink), so that its digits are stored once and never copied
// from a buffer whose stores are still in flight; else as digest_text.
template <class Sink>
void write_digest_text(Sink& out, RecordDigest digest) {
    if constexpr (requires { out.room(kDigestTextSize); }) {
        char* const at = out.room(kDigestTextSize);
        at[0] = 'x';
        numbers::write_sixteen_hex_digits(at + 1, digest.value);
        out.commit(kDigestTextSize);
    } else {
        const DigestText text = digest_text(digest);
        out.write(text.chars.data(), text.chars.size());
    }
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
