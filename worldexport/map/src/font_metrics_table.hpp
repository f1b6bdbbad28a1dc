// The generated advance widths of font_metrics_table.cpp.
#pragma once

#include <cstdint>
#include <span>

namespace worldexport::map::detail {

struct FaceLines {
    int ascender;
    int descender;
};

// A character and its advance in the regular and the bold face, font units.
struct GlyphAdvance {
    char32_t code_point;
    std::uint16_t advance[2];
};

// A pair of characters whose distance the face changes, in font units.
struct KerningPair {
    char32_t left;
    char32_t right;
    std::int16_t adjustment;
};

extern const int kUnitsPerEm;
extern const FaceLines kRegularLines;
extern const FaceLines kBoldLines;
// Sorted by code point.
extern const std::span<const GlyphAdvance> kAdvances;
// Sorted by left, then right.
extern const std::span<const KerningPair> kRegularPairs;
extern const std::span<const KerningPair> kBoldPairs;

}  // namespace worldexport::map::detail
