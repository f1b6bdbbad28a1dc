// The UTF-8 and UTF-16 conversions behind the Windows command line and
// file names: every UTF-16 name, unpaired surrogates included, comes back
// from its UTF-8 form unchanged, and bytes that are no UTF-8 become U+FFFD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/utf16.hpp"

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

}  // namespace
