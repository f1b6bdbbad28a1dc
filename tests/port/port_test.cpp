// The UTF-8 decoder of every program, and the UTF-8 and UTF-16 conversions
// behind the Windows command line and file names: every UTF-16 name,
// unpaired surrogates included, comes back from its UTF-8 form unchanged,
// and bytes that are no UTF-8 become U+FFFD.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "port/utf16.hpp"
#include "port/utf8_code_point.hpp"

namespace {

struct Pair {
    std::u16string utf16;
    std::string utf8;
};

TEST(Utf16, EachNameRoundTripsThroughItsUtf8Form) {
    const std::vector<Pair> pairs{
        {u"", ""},
        {u"WORLD3.SCX", "WORLD3.SCX"},
        {u"caf\u00E9 world.scx", "caf\xC3\xA9 world.scx"},
        {u"\u03A9mega.scx", "\xCE\xA9mega.scx"},
        {u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        // A pair is one code point of four bytes.
        {u"\U0001F6E9", "\xF0\x9F\x9B\xA9"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        // Unpaired surrogates, as Windows allows in a name: three bytes each.
        {std::u16string{u'a', char16_t{0xD800}, u'b'}, "a\xED\xA0\x80" "b"},
        {std::u16string{char16_t{0xDFFF}}, "\xED\xBF\xBF"},
        {std::u16string{char16_t{0xDC00}, char16_t{0xD800}}, "\xED\xB0\x80\xED\xA0\x80"},
        {std::u16string{u'x', char16_t{0xDBFF}}, "x\xED\xAF\xBF"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.utf8);
        EXPECT_EQ(port::utf8_from_utf16(p.utf16), p.utf8);
        EXPECT_EQ(port::utf16_from_utf8(p.utf8), p.utf16);
    }
}

TEST(Utf16, BytesThatAreNoUtf8BecomeReplacementCharacters) {
    const std::vector<Pair> cases{
        {u"caf\uFFFD.scx", "caf\xE9.scx"},                 // Latin-1
        {u"\uFFFD", "\xC3"},                               // cut short at the end
        {u"\uFFFDA", "\xC3" "A"},                          // cut short by a byte that is no continuation
        {u"\uFFFD\uFFFD", "\xC0\x80"},                     // overlong
        {u"\uFFFD\uFFFD\uFFFD", "\xE0\x80\xAF"},           // overlong
        {u"\uFFFD\uFFFD\uFFFD\uFFFD", "\xF4\x90\x80\x80"}, // past U+10FFFF
        {u"\uFFFD\uFFFD", "\xFF\xFE"},
        {u"\uFFFD\uFFFD", "\x80\xBF"},                     // continuations alone
    };
    for (const Pair& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(port::utf16_from_utf8(c.utf8), c.utf16);
    }
}

// The UTF-8 of one code point, as the UTF-16 conversion writes it.
std::string utf8_of(char32_t c) {
    std::u16string units;
    if (c < 0x10000) {
        units += static_cast<char16_t>(c);
    } else {
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    return port::utf8_from_utf16(units);
}

// Every code point reads back from its sequence, whole; a surrogate's three
// bytes only where they are asked for.
TEST(Utf8CodePoint, EveryCodePointDecodesFromItsSequence) {
    using port::Surrogates;
    int wrong = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const std::string bytes = utf8_of(c) + "\x80";
        const std::string_view sequence(bytes.data(), bytes.size() - 1);
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        const auto strict = port::code_point_at(bytes);
        const auto taken = port::code_point_at(bytes, Surrogates::taken);
        if (surrogate ? strict.has_value() : !strict || strict->value != c || strict->length != sequence.size()) ++wrong;
        if (!taken || taken->value != c || taken->length != sequence.size()) ++wrong;
        if (port::is_valid_utf8(sequence) == surrogate) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(port::code_point_at(""));
}

// No other bytes decode: whatever sequence is taken is the one the code
// point is written as, so nothing overlong, past U+10FFFF or cut short gets
// through. Every sequence of two and three bytes, and four-byte ones at the
// edges of each byte's ranges.
TEST(Utf8CodePoint, NoIllFormedSequenceDecodes) {
    int taken = 0;
    int wrong = 0;
    auto check = [&](std::string_view bytes) {
        for (const port::Surrogates s : {port::Surrogates::refused, port::Surrogates::taken}) {
            const auto point = port::code_point_at(bytes, s);
            if (!point) continue;
            ++taken;
            if (utf8_of(point->value) != bytes.substr(0, point->length)) ++wrong;
        }
    };
    for (std::uint32_t i = 0; i < (1u << 24); ++i) {
        if (i >> 23 == 0) continue;  // ASCII leads are one byte whatever follows
        const char bytes[3] = {static_cast<char>(i >> 16), static_cast<char>(i >> 8), static_cast<char>(i)};
        check(std::string_view(bytes, 3));
        if ((i & 0xFF) == 0) check(std::string_view(bytes, 2));
    }
    const unsigned char edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (unsigned lead = 0xF0; lead <= 0xFF; ++lead) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            for (const unsigned char third : edges) {
                for (const unsigned char fourth : edges) {
                    const char bytes[4] = {static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third),
                                           static_cast<char>(fourth)};
                    check(std::string_view(bytes, 4));
                }
            }
        }
    }
    EXPECT_GT(taken, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(port::is_valid_utf8("caf\xE9"));
    EXPECT_TRUE(port::is_valid_utf8("caf\xC3\xA9"));
}

}  // namespace
