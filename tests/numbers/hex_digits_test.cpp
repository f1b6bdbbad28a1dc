// Sixteen hex digits, the text of a record's digest and a finding's id,
// against snprintf's "%016llx": every digit value at every place, the words
// whose nibbles run up and down, and random values; each read back by the
// parser to the value written.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/hex_digits.hpp"

namespace {

TEST(HexDigits, SixteenAgainstSnprintfAndBack) {
    std::vector<std::uint64_t> values = {0, ~std::uint64_t{0}, 0x0123456789abcdefu, 0xfedcba9876543210u,
                                         0x8000000000000000u, 0x00000000ffffffffu, 0xffffffff00000000u};
    for (int place = 0; place < 16; ++place) {
        for (std::uint64_t digit = 0; digit < 16; ++digit) {
            values.push_back(digit << (4 * place));
            values.push_back(~(digit << (4 * place)));
        }
    }
    std::mt19937_64 random(36);
    for (int i = 0; i < 200000; ++i) values.push_back(random());
    std::size_t mismatches = 0;
    for (const std::uint64_t v : values) {
        char ours[17] = {};
        numbers::write_sixteen_hex_digits(ours, v);
        char theirs[17];
        std::snprintf(theirs, sizeof theirs, "%016" PRIx64, v);
        const std::string_view text(ours, 16);
        if ((text != std::string_view(theirs, 16) || numbers::parse_sixteen_hex_digits(text) != v) &&
            ++mismatches <= 10) {
            ADD_FAILURE() << "snprintf " << theirs << ", wrote " << text;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// Every byte at every place of sixteen digits, and texts one digit short
// and one too long: read as a plain reading digit by digit reads them, the
// digits in either case and anything else refused. The word-wide reading
// tells each byte apart in a lane of its own, so a fault in one lane's
// bounds or its carry shows at some place.
TEST(HexDigits, EveryByteAtEveryPlaceReadAsDigitByDigit) {
    const std::string_view digits = "0123456789abcdef";
    auto plain = [](std::string_view text) -> std::optional<std::uint64_t> {
        if (text.size() != 16) return std::nullopt;
        std::uint64_t value = 0;
        for (const char c : text) {
            const std::string_view lower = "0123456789abcdef";
            const std::string_view upper = "0123456789ABCDEF";
            std::size_t digit = lower.find(c);
            if (digit == std::string_view::npos) digit = upper.find(c);
            if (digit == std::string_view::npos) return std::nullopt;
            value = (value << 4) | digit;
        }
        return value;
    };
    std::size_t mismatches = 0;
    for (std::size_t place = 0; place < 16; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            // Around the byte, digits that differ at every place.
            std::string text;
            for (std::size_t i = 0; i < 16; ++i) text += digits[(i * 7 + 3) % 16];
            text[place] = static_cast<char>(byte);
            if (numbers::parse_sixteen_hex_digits(text) != plain(text) && ++mismatches <= 10) {
                ADD_FAILURE() << "byte " << byte << " at place " << place;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
    for (const std::string_view wrong : {"0123456789abcde", "0123456789abcdef0", ""}) {
        EXPECT_EQ(numbers::parse_sixteen_hex_digits(wrong), std::nullopt) << wrong;
    }
    EXPECT_EQ(numbers::parse_sixteen_hex_digits("FEDCBA9876543210"), 0xfedcba9876543210u);
}

}  // namespace
