// Writes a world for the page of worldcheck's findings: two VORs on one
// channel 20 NM apart (an error), two VORs with one ident 300 NM apart (a
// warning), an NDB out at sea (information) and one with nothing wrong.
//   make_check_page_world PATH
#include <cstdio>

#include "fixture/world_builder.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_check_page_world PATH\n");
        return 2;
    }
    using fixture::latitude_value;
    using fixture::longitude_value;
    fixture::WorldBuilder w;
    // Channels 86 and 90: 112.30 and 112.50 MHz.
    w.vor_section(86, 90).run_starts_here(86);
    w.vor({"VAA", "ALDER", latitude_value(48), longitude_value(10), 100});
    w.vor({"VBB", "BRENT", latitude_value(48 + 20.0 / 60), longitude_value(10), 100});
    w.brk();
    w.run_starts_here(90);
    w.vor({"VCC", "CALDER", latitude_value(40), longitude_value(-100), 100});
    w.vor({"VCC", "DUNMOOR", latitude_value(45), longitude_value(-100), 100});
    w.brk();
    w.ndb_section();
    w.ndb({"NSE", "SEA", latitude_value(30), longitude_value(-40), 0}, 0x0344, 0x00);
    w.ndb({"NOK", "FINE", latitude_value(48.85), longitude_value(2.35), 50}, 0x0400, 0x00);
    w.ndb_section_ends_here();
    w.write_to(argv[1]);
    return 0;
}
