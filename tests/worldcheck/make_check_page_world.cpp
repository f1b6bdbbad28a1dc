// Writes a world for the page of worldcheck's findings: two VORs on one
// channel 20 NM apart (an error), two VORs with one ident 300 NM apart (a
// warning), one of them entered twice (same-site), an NDB out at sea
// (information), one with nothing wrong, and one of each of the checks of
// one record (an ILS channel, an NDB out of its band, an elevation listed
// as 0, a station off the globe, an ATIS out of its band).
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
    // Channels 3, 86 and 90: 108.15 (an ILS localiser's), 112.30 and
    // 112.50 MHz.
    w.vor_section(3, 90).run_starts_here(3);
    w.vor({"VIL", "LOCALISER", latitude_value(46), longitude_value(12), 100});
    w.brk();
    w.run_starts_here(86);
    w.vor({"VAA", "ALDER", latitude_value(48), longitude_value(10), 100});
    w.vor({"VBB", "BRENT", latitude_value(48 + 20.0 / 60), longitude_value(10), 100});
    w.brk();
    w.run_starts_here(90);
    w.vor({"VCC", "CALDER", latitude_value(40), longitude_value(-100), 100});
    w.vor({"VCC", "DUNMOOR", latitude_value(45), longitude_value(-100), 100});
    // DUNMOOR entered again 0.05 NM off: same-site, its distance below 1 NM.
    w.vor({"VCD", "DUNMOOR AGAIN", latitude_value(45 + 0.05 / 60), longitude_value(-100), 100});
    w.brk();
    w.ndb_section();
    w.ndb({"NSE", "SEA", latitude_value(30), longitude_value(-40), 0}, 0x0344, 0x00);
    w.ndb({"NOK", "FINE", latitude_value(48.85), longitude_value(2.35), 50}, 0x0400, 0x00);
    w.ndb({"NLO", "LOW", latitude_value(44), longitude_value(4), 50}, 0x0150, 0x00);   // below the band
    w.ndb({"NHI", "HIGH UP", latitude_value(45), longitude_value(6), 8000}, 0x0410, 0x05);  // listed as 0 m
    w.ndb({"NOG", "OFF GLOBE", latitude_value(95), longitude_value(6), 50}, 0x0420, 0x00);
    w.ndb_section_ends_here();
    w.atis_section();
    w.atis(0x39, 0x00, "ALDER Information Alpha");  // 139.00 MHz, past the band
    w.filler(2);
    w.write_to(argv[1]);
    return 0;
}
