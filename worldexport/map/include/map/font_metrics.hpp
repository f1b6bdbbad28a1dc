// How wide a label is in DejaVu Sans, the font the map's style names first,
// from the font's own advance widths and kerning pairs (generated into
// font_metrics_table.cpp by tools/make_font_metrics.py), as a browser or
// librsvg lays it out. Ligatures are left out: DejaVu Sans forms them only
// of f with f, i, l and the like, lowercase runs that navaid labels rarely
// hold, and narrows such a run by a fraction of a pixel.
#pragma once

#include <string_view>

namespace worldexport::map {

enum class FontFace { regular, bold };

// Whether the face's kerning pairs apply, as they do in an SVG viewer unless
// the style sets font-kerning: none.
enum class Kerning { font_pairs, none };

// The advance of one character at a font size in pixels (the em). A
// character outside the table takes the width of U+FFFD, the replacement
// character, which is what a label shows for it at worst.
double char_width(char32_t c, double font_size_px, FontFace face = FontFace::regular);

double text_width(std::u32string_view text, double font_size_px, FontFace face = FontFace::regular,
                  Kerning kerning = Kerning::font_pairs);
// UTF-8 text; a byte that starts no valid sequence counts as one U+FFFD.
double text_width(std::string_view utf8, double font_size_px, FontFace face = FontFace::regular,
                  Kerning kerning = Kerning::font_pairs);

// The face's line above and below the baseline (hhea ascender and
// descender, both positive), in pixels at the font size: a label's box is
// ascent + descent high with the baseline descent above its bottom.
struct LineExtent {
    double ascent;
    double descent;
};
LineExtent line_extent(double font_size_px, FontFace face = FontFace::regular);

}  // namespace worldexport::map
