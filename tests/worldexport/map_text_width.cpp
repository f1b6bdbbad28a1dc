// Prints the widths at 10 px in DejaVu Sans that the map's font metrics give
// each line of UTF-8 text read from standard input (regular kerned, bold
// kerned, regular unkerned, bold unkerned), for map_text_width_test.py to
// hold against a browser.
#include <cstdio>
#include <iostream>
#include <string>

#include "map/font_metrics.hpp"

int main() {
    using worldexport::map::FontFace;
    using worldexport::map::Kerning;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::printf("%.4f %.4f %.4f %.4f\n", worldexport::map::text_width(line, 10),
                    worldexport::map::text_width(line, 10, FontFace::bold),
                    worldexport::map::text_width(line, 10, FontFace::regular, Kerning::none),
                    worldexport::map::text_width(line, 10, FontFace::bold, Kerning::none));
    }
    return 0;
}
