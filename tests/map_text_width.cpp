// Prints the width at 10 px in DejaVu Sans that the map's font metrics give
// each line of UTF-8 text read from standard input, for
// map_text_width_test.py to hold against a browser.
#include <cstdio>
#include <iostream>
#include <string>

#include "map/font_metrics.hpp"

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::printf("%.4f %.4f\n", worldexport::map::text_width(line, 10),
                    worldexport::map::text_width(line, 10, worldexport::map::FontFace::bold));
    }
    return 0;
}
