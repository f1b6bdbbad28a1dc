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

extern const int kUnitsPerEm;
extern const FaceLines kRegularLines;
extern const FaceLines kBoldLines;
// Sorted by code point.
extern const std::span<const GlyphAdvance> kAdvances;

}  // namespace worldexport::map::detail
