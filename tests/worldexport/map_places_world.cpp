// Writes a world of stations at places whose land or sea is known, for the
// map's test in Chromium: map_places_world PATH. An identifier that starts
// with L lies on land, one with S at sea; the four about New Zealand and
// the 180th meridian are for --bbox 170,-50,-170,-30, which holds LCHC and
// SPAC and leaves XOUT (west of it) and XNOR (north of it) out.
#include <cstdio>

#include "fixture/world_builder.hpp"

namespace {

struct Place {
    const char* ident;
    const char* name;
    double latitude;
    double longitude;
};

constexpr Place kVors[] = {
    {"LPAR", "PARIS", 48.86, 2.35},          {"LMAD", "MADRID", 40.42, -3.70},
    {"LMOS", "MOSCOW", 55.75, 37.62},        {"LCHI", "CHICAGO", 41.88, -87.63},
    {"LASP", "ALICE SPRINGS", -23.70, 133.88}, {"LCHC", "CHRISTCHURCH", -43.53, 172.64},
    {"SATL", "MID ATLANTIC", 30.0, -40.0},   {"SPAC", "SOUTH PACIFIC", -40.0, -175.0},
    {"XOUT", "TASMAN WEST", -40.0, 160.0},
};
constexpr Place kNdbs[] = {
    {"LCUI", "CUIABA", -15.60, -56.10},  {"LNBO", "NAIROBI", -1.29, 36.82},    {"LULN", "ULAANBAATAR", 47.90, 106.90},
    {"SEPA", "EAST PACIFIC", 0.0, -140.0}, {"SIND", "INDIAN OCEAN", -30.0, 80.0}, {"SMED", "IONIAN SEA", 35.0, 18.0},
    {"SNSE", "NORTH SEA", 56.0, 3.0},    {"SGMX", "GULF OF MEXICO", 25.0, -90.0}, {"XNOR", "FIJI NORTH", -20.0, 178.0},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: map_places_world PATH\n");
        return 2;
    }
    using fixture::latitude_value;
    using fixture::longitude_value;
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    for (const Place& p : kVors) w.vor({p.ident, p.name, latitude_value(p.latitude), longitude_value(p.longitude), 100});
    w.brk();
    w.ndb_section();
    for (const Place& p : kNdbs) {
        w.ndb({p.ident, p.name, latitude_value(p.latitude), longitude_value(p.longitude), 100}, 0x0344, 0);
    }
    w.ndb_section_ends_here();
    w.write_to(argv[1]);
    return 0;
}
