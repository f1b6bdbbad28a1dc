// Sixteen hex digits, the text of a record's digest and a finding's id,
// against snprintf's "%016llx": every digit value at every place, the words
// whose nibbles run up and down, and random values; each read back by the
// parser to the value written.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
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

}  // namespace
