// Writes a small world for one of the page's browser tests:
//   make_page_test_world clash PATH    stations whose idents, names and
//       frequencies match the query "OAN" in every rank, the exact ident
//       last in the file, so that file order and rank order differ; and
//       one whose ident is a single letter
//   make_page_test_world pacific PATH  NDBs only, either side of 180
//       degrees, and one far off in the Atlantic
//   make_page_test_world texts PATH    placement and ATIS texts, no station
//   make_page_test_world shared PATH   a grid of sites, each 2 degrees from
//       the next, over three bands of longitude: VORs alone (70 to 130 E),
//       a VOR and an NDB on each site (120 to 60 W), NDBs alone (0 to 60 E);
//       5,580 stations, enough to be drawn as pixels at the world's view
//   make_page_test_world boxes PATH    VORs at the corners of a box of one
//       degree at 60 N and of one at the equator (10 to 11 E), and on the
//       30th parallel a VOR with an NDB 0.05 NM north of it (one site) and
//       a VOR with an NDB 0.3 NM north of it (two)
#include <cstdio>
#include <string>

#include "fixture/world_builder.hpp"

namespace {

using fixture::latitude_value;
using fixture::longitude_value;

fixture::WorldBuilder clash_world() {
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    w.vor({"IOA", "IOANNINA", latitude_value(39.7), longitude_value(20.8), 480});
    w.vor({"LOAN", "LOANHEAD", latitude_value(55.9), longitude_value(-3.2), 120});
    w.vor({"OANX", "OAKLEY", latitude_value(51.5), longitude_value(-1.1), 90});
    w.brk();
    w.ndb_section();
    w.ndb({"RNE", "ROANNE", latitude_value(46.0), longitude_value(4.0), 340}, 0x0344, 0x00);
    w.ndb({"IO", "IOANNINA", latitude_value(39.6), longitude_value(20.9), 480}, 0x0352, 0x05);
    w.ndb({"NOA", "ST OANE", latitude_value(48.1), longitude_value(-1.7), 30}, 0x0344, 0x05);
    w.ndb({"ABC", "TEST", latitude_value(40.0), longitude_value(10.0), 10}, 0x0344, 0x00);
    w.ndb({"OAN", "ORLEANS", latitude_value(47.9), longitude_value(1.8), 120}, 0x0373, 0x00);
    w.ndb({"T", "TANGO FIELD", latitude_value(45.0), longitude_value(7.6), 240}, 0x0344, 0x00);
    w.ndb_section_ends_here();
    w.placement_section().placement("Loan office at the field").filler(2);
    w.atis_section().atis(0x27, 0x50, "Information Alpha, OAN closed").filler(2);
    return w;
}

fixture::WorldBuilder pacific_world() {
    fixture::WorldBuilder w;
    w.ndb_section();
    w.ndb({"NWA", "WEST OF 180", latitude_value(-17.0), longitude_value(178.5), 10}, 0x0344, 0x00);
    w.ndb({"NWB", "WEST OF 180 B", latitude_value(-18.5), longitude_value(177.0), 10}, 0x0345, 0x00);
    w.ndb({"NEA", "EAST OF 180", latitude_value(-14.0), longitude_value(-178.0), 10}, 0x0346, 0x00);
    w.ndb({"NEB", "EAST OF 180 B", latitude_value(-13.0), longitude_value(-172.5), 10}, 0x0347, 0x00);
    w.ndb({"NAT", "ATLANTIC", latitude_value(30.0), longitude_value(-40.0), 10}, 0x0348, 0x00);
    w.ndb_section_ends_here();
    return w;
}

fixture::WorldBuilder texts_world() {
    fixture::WorldBuilder w;
    w.placement_section();
    w.placement("Runway 09 left, the hangars on the north side, fuel at the tower");
    w.placement("Taxiway B closed for works until further notice");
    w.filler(2);
    w.atis_section();
    w.atis(0x27, 0x50, "Information Alpha: wind 270 at 10, visibility 10 km, QNH 1013");
    w.atis(0x28, 0x05, "Information Bravo");
    w.filler(2);
    return w;
}

// The sites of one band: every 2 degrees from west to west + 60 and from
// 30 S to 58 N.
template <class Each>
void band_sites(double west, Each each) {
    for (int i = 0; i <= 30; ++i) {
        for (int j = 0; j <= 44; ++j) each(-30.0 + 2 * j, west + 2 * i);
    }
}

fixture::WorldBuilder shared_world() {
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    const auto vor = [&](double lat, double lon) {
        w.vor({"VOR", "ALONE OR SHARED", latitude_value(lat), longitude_value(lon), 10});
    };
    band_sites(70.0, vor);
    band_sites(-120.0, vor);
    w.brk();
    w.ndb_section();
    const auto ndb = [&](double lat, double lon) {
        w.ndb({"NDB", "ALONE OR SHARED", latitude_value(lat), longitude_value(lon), 10}, 0x0344, 0x00);
    };
    band_sites(-120.0, ndb);
    band_sites(0.0, ndb);
    w.ndb_section_ends_here();
    return w;
}

fixture::WorldBuilder boxes_world() {
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    for (const double south : {60.0, 0.0}) {
        const std::string band = south > 0 ? "N" : "E";
        w.vor({band + "SW", "BOX", latitude_value(south), longitude_value(10.0), 10});
        w.vor({band + "SE", "BOX", latitude_value(south), longitude_value(11.0), 10});
        w.vor({band + "NW", "BOX", latitude_value(south + 1), longitude_value(10.0), 10});
        w.vor({band + "NE", "BOX", latitude_value(south + 1), longitude_value(11.0), 10});
    }
    w.vor({"SAM", "SAMPTON", latitude_value(30.0), longitude_value(-40.0), 10});
    w.vor({"TWO", "TWOFOLD", latitude_value(30.0), longitude_value(-39.99), 10});
    w.brk();
    w.ndb_section();
    // A minute of latitude is a nautical mile.
    w.ndb({"EAS", "EASTLEIGH", latitude_value(30.0 + 0.05 / 60), longitude_value(-40.0), 10}, 0x0344, 0x00);
    w.ndb({"APT", "APART", latitude_value(30.0 + 0.3 / 60), longitude_value(-39.99), 10}, 0x0352, 0x00);
    w.ndb_section_ends_here();
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_page_test_world clash|pacific|texts|shared PATH\n");
        return 2;
    }
    const std::string kind = argv[1];
    if (kind == "clash") {
        clash_world().write_to(argv[2]);
    } else if (kind == "pacific") {
        pacific_world().write_to(argv[2]);
    } else if (kind == "texts") {
        texts_world().write_to(argv[2]);
    } else if (kind == "shared") {
        shared_world().write_to(argv[2]);
    } else if (kind == "boxes") {
        boxes_world().write_to(argv[2]);
    } else {
        std::fprintf(stderr, "make_page_test_world: no world %s\n", argv[1]);
        return 2;
    }
    return 0;
}
