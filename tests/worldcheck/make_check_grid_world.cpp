// Writes a world for the findings page where stations are drawn as dots:
// 3,120 stations on a grid 3.6 degrees of longitude by 3 of latitude apart
// between 46.5 S and 52.5 N, all round the globe, so that the whole world
// is in sight at once, more stations than the page draws as symbols, and
// each station's ring clear of its neighbours'. The westernmost column is
// half a degree from 180, so that its rings cross the edge of the world's
// picture. The southern row is 100 VORs, each on a channel of its own; the
// other rows are NDBs, each ident its own. Two rows have a frequency with
// a BCD digit above 9 (an error); so has every fifth station of the row at
// 1.5 S, alone in a band without stations from 4.5 S to 1.5 N, where its
// labels have room between the rings of the rows either side: 220 errors,
// fewer than stand out. Every third column of the other rows is below the
// NDB band (a warning); the rest are on 400 kHz, far enough apart for no
// pair. Those out at sea are also at sea (information). The VORs come
// first in the file and are drawn after the NDBs, so that a station's
// place in the drawing order is not its place among the stations.
//   make_check_grid_world PATH
#include <cstdint>
#include <cstdio>
#include <string>

#include "fixture/world_builder.hpp"

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 34;
constexpr int kBandRow = 15;
bool blank(int row, int column) { return row == kBandRow - 1 || row == kBandRow + 1 || (row == kBandRow && column % 5 != 0); }
bool error_row(int row) { return row == 4 || row == 28 || row == kBandRow; }

double longitude_of(int column) { return -179.5 + 3.6 * column; }
double latitude_of(int row) { return -46.5 + 3.0 * row; }

// A name of letters for a station's number, with a kind's first letter.
std::string ident_of(char kind, int number) {
    std::string ident(1, kind);
    for (int k = 0; k < 3; ++k) {
        ident += static_cast<char>('A' + number % 26);
        number /= 26;
    }
    return ident;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_check_grid_world PATH\n");
        return 2;
    }
    using fixture::latitude_value;
    using fixture::longitude_value;
    fixture::WorldBuilder w;
    // Channels 90 to 189: 112.50 to 117.45 MHz, none a localiser's.
    w.vor_section(90, 90 + kColumns - 1);
    for (int column = 0; column < kColumns; ++column) {
        w.run_starts_here(static_cast<std::uint16_t>(90 + column));
        w.vor({ident_of('V', column), "GRID VOR " + std::to_string(column), latitude_value(latitude_of(0)),
               longitude_value(longitude_of(column)), 100});
        w.brk();
    }
    w.ndb_section();
    for (int row = 1; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (blank(row, column)) continue;
            std::uint16_t khz_bcd = error_row(row) ? 0x04A0 : column % 3 == 1 ? 0x0150 : 0x0400;
            w.ndb({ident_of('N', row * kColumns + column),
                   "GRID NDB " + std::to_string(row) + " " + std::to_string(column), latitude_value(latitude_of(row)),
                   longitude_value(longitude_of(column)), 100},
                  khz_bcd, 0x00);
        }
    }
    w.ndb_section_ends_here();
    w.filler(2);
    w.write_to(argv[1]);
    return 0;
}
