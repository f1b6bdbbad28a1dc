// Writes a world of NDBs at the places a list names, one a line:
//   IDENT,LATITUDE,LONGITUDE[,NAME]
// (lines starting with '#' are notes), for measuring the at-sea check on
// stations whose truth is known: islands that are land, platforms at sea.
//   make_place_world LIST PATH
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture/world_builder.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_place_world LIST PATH\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "make_place_world: cannot open %s\n", argv[1]);
        return 1;
    }
    fixture::WorldBuilder w;
    w.ndb_section();
    std::string line;
    // Each NDB on a frequency of its own (from 200 kHz up), so that the
    // list's places make no pair findings.
    unsigned khz = 200;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string ident, latitude, longitude, name;
        if (!std::getline(fields, ident, ',') || !std::getline(fields, latitude, ',') ||
            !std::getline(fields, longitude, ',')) {
            std::fprintf(stderr, "make_place_world: not IDENT,LATITUDE,LONGITUDE: %s\n", line.c_str());
            return 1;
        }
        std::getline(fields, name);
        if (name.empty()) name = ident;
        const auto bcd = static_cast<std::uint16_t>((khz / 1000) << 12 | (khz / 100 % 10) << 8 | (khz / 10 % 10) << 4 |
                                                    khz % 10);
        w.ndb({ident, name, fixture::latitude_value(std::strtod(latitude.c_str(), nullptr)),
               fixture::longitude_value(std::strtod(longitude.c_str(), nullptr)), 10},
              bcd, 0);
        if (++khz > 1700) khz = 200;
    }
    w.ndb_section_ends_here();
    w.write_to(argv[2]);
    return 0;
}
