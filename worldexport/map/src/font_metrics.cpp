/*
 * Measures text for the map by adding up glyph advances and kerning adjustments from sorted
 * tables. Both text_width overloads wrap their input in a callback that yields one character at a
 * time, and run_units sums the run in whole font units. The result is scaled to the font size only
 * once, at the end. Characters below 128 go through a cache filled from the tables on first use;
 * the others are found by binary search, with U+FFFD standing in for characters the table lacks.
 */
#include "map/font_metrics.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "font_metrics_table.hpp"
#include "port/utf8_code_point.hpp"

namespace worldexport::map {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

int face_index(FontFace face) { return face == FontFace::bold ? 1 : 0; }

// The table must be sorted by code point and must hold U+FFFD: the second search's result is
// dereferenced without a check.
int advance_units(char32_t c, FontFace face) {
    const std::span<const detail::GlyphAdvance> table = detail::kAdvances;
    auto found = std::lower_bound(table.begin(), table.end(), c,
                                  [](const detail::GlyphAdvance& g, char32_t v) { return g.code_point < v; });
    if (found == table.end() || found->code_point != c)
        found = std::lower_bound(table.begin(), table.end(), kReplacement,
                                 [](const detail::GlyphAdvance& g, char32_t v) { return g.code_point < v; });
    return found->advance[face_index(face)];
}

int kerning_units(char32_t left, char32_t right, FontFace face) {
    const std::span<const detail::KerningPair> pairs =
        face == FontFace::bold ? detail::kBoldPairs : detail::kRegularPairs;
    // Pairs are ordered by left character, then by right, so (A, V) comes before (A, W) and both
    // before (B, A). A pair that is not listed has no adjustment.
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), std::pair{left, right},
                                        [](const detail::KerningPair& p, const std::pair<char32_t, char32_t>& v) {
                                            return p.left != v.first ? p.left < v.first : p.right < v.second;
                                        });
    return found != pairs.end() && found->left == left && found->right == right ? found->adjustment : 0;
}

// A character outside the table is laid out as U+FFFD, kerned as that too.
char32_t in_table(char32_t c) {
    const std::span<const detail::GlyphAdvance> table = detail::kAdvances;
    const auto found = std::lower_bound(table.begin(), table.end(), c,
                                        [](const detail::GlyphAdvance& g, char32_t v) { return g.code_point < v; });
    return found != table.end() && found->code_point == c ? c : kReplacement;
}

// The ASCII characters, which nearly every label is made of, looked up
// directly: whether each is in the table, its advance, and the kerning of
// each pair of them, taken once from the tables above.
struct AsciiMetrics {
    bool present[128];
    int advance[2][128];
    std::int16_t kerning[2][128][128];
};

const AsciiMetrics& ascii_metrics() {
    // Built once, on the first call, and only read afterwards. The kerning adjustments of ASCII
    // pairs must fit in 16 bits.
    static const AsciiMetrics metrics = [] {
        AsciiMetrics m{};
        for (char32_t c = 0; c < 128; ++c) {
            m.present[c] = in_table(c) == c;
            for (const FontFace face : {FontFace::regular, FontFace::bold}) {
                m.advance[face_index(face)][c] = advance_units(c, face);
                for (char32_t d = 0; d < 128; ++d)
                    m.kerning[face_index(face)][c][d] = static_cast<std::int16_t>(kerning_units(c, d, face));
            }
        }
        return m;
    }();
    return metrics;
}

// Font units of a run of characters, each taken from next().
template <class Next>
long long run_units(Next next, FontFace face, Kerning kerning) {
    const AsciiMetrics& ascii = ascii_metrics();
    const int f = face_index(face);
    long long units = 0;
    char32_t previous = 0;
    // Keeps the initial zero in previous from being kerned as if it were a character: "AV" adds
    // two advances but one adjustment.
    bool first = true;
    char32_t c;
    while (next(c)) {
        const bool plain = c < 128 && ascii.present[c];
        if (!plain) c = in_table(c);
        units += plain ? ascii.advance[f][c] : advance_units(c, face);
        if (!first && kerning == Kerning::font_pairs)
            units += plain && previous < 128 ? ascii.kerning[f][previous][c] : kerning_units(previous, c, face);
        previous = c;
        first = false;
    }
    return units;
}

// The next character of UTF-8 text from at, which it moves past it. A byte
// that starts no shortest-form sequence of a scalar value is one U+FFFD.
char32_t next_char(std::string_view s, std::size_t& at) {
    const auto byte = static_cast<unsigned char>(s[at]);
    if (byte < 0x80) {
        ++at;
        return byte;
    }
    const auto point = port::code_point_at(s.substr(at));
    if (!point) {
        // Moves on by a single byte, so decoding resumes at the very next one: a lone E9 followed
        // by "t" gives U+FFFD and then "t".
        ++at;
        return kReplacement;
    }
    at += point->length;
    return point->value;
}

}  // namespace

// Takes no account of neighbours, so the sum of these widths differs from text_width wherever a
// pair is kerned.
double char_width(char32_t c, double font_size_px, FontFace face) {
    return advance_units(c, face) * font_size_px / detail::kUnitsPerEm;
}

double text_width(std::u32string_view text, double font_size_px, FontFace face, Kerning kerning) {
    std::size_t at = 0;
    const auto next = [&](char32_t& c) {
        if (at == text.size()) return false;
        c = text[at++];
        return true;
    };
    return static_cast<double>(run_units(next, face, kerning)) * font_size_px / detail::kUnitsPerEm;
}

double text_width(std::string_view utf8, double font_size_px, FontFace face, Kerning kerning) {
    std::size_t at = 0;
    const auto next = [&](char32_t& c) {
        if (at == utf8.size()) return false;
        c = next_char(utf8, at);
        return true;
    };
    return static_cast<double>(run_units(next, face, kerning)) * font_size_px / detail::kUnitsPerEm;
}

// The descender keeps the sign it has in the table.
LineExtent line_extent(double font_size_px, FontFace face) {
    const detail::FaceLines& lines = face == FontFace::bold ? detail::kBoldLines : detail::kRegularLines;
    return {lines.ascender * font_size_px / detail::kUnitsPerEm, lines.descender * font_size_px / detail::kUnitsPerEm};
}

}  // namespace worldexport::map
