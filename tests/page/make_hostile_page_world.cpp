// Writes a world file whose texts try to break out of the page that shows
// them: markup, a closing script tag, quotes, control bytes and code page 437
// high bytes, in identifiers, names, placement and ATIS texts; and a station
// whose numbers the exports write with an exponent (a position one unit
// from zero), which JavaScript would write otherwise; and a station without
// a name, whose GPX description is its frequency alone.
//   make_hostile_page_world PATH
#include <cstdio>
#include <string>

#include "fixture/world_builder.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_page_world PATH\n");
        return 2;
    }
    using fixture::latitude_value;
    using fixture::longitude_value;
    const std::string script_end = "</script><img src=x onerror=alert(1)>";
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    w.vor({"<b>", script_end, latitude_value(10.5), longitude_value(20.25), 100});
    w.vor({"\"'&", "<img src=x onerror=alert(2)>", latitude_value(11), longitude_value(21), 200});
    w.brk();
    w.ndb_section();
    w.ndb({"\x82\xE1\xB0", "\x01\x1B[31m\x7F\x9A\xFF", latitude_value(-5), longitude_value(-30), 300}, 0x0344, 0x05);
    w.ndb({"<!--", "</SCRIPT ><svg onload=alert(3)>", latitude_value(-6), longitude_value(-31), 400}, 0x0400, 0x00);
    w.ndb({"TINY", "ONE UNIT", 1, -3, 0}, 0x0250, 0x00);
    w.ndb({"NONE", "", latitude_value(-7), longitude_value(-32), 50}, 0x0415, 0x00);
    w.ndb_section_ends_here();
    w.placement_section();
    w.placement(script_end + " & <iframe src=javascript:alert(4)>");
    w.placement("\"><script>alert(5)</script>\x0D\x0A\x09\x01 Caf\x82");
    w.filler(2);
    w.atis_section();
    w.atis(0x19, 0x75, "<style>*{display:none}</style> ATIS \xE1");
    w.filler(2);
    w.write_to(argv[1]);
    return 0;
}
