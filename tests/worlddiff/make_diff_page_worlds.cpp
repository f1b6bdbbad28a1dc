// Writes two versions of a small world for the page of worlddiff: in the
// newer, a VOR renamed, one moved 20 NM (an arrow), one removed and one
// added (before the others, so that every later offset moves), an NDB
// raised, a placement retexted; the rest as it was.
//   make_diff_page_worlds OLD NEW
#include <cstdio>

#include "worlddiff/diff_worlds.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_diff_page_worlds OLD NEW\n");
        return 2;
    }
    using difftest::station;
    difftest::WorldDescription a;
    a.vors = {station("VAA", "ALDERMOOR", 50, 5), station("VBB", "BRENTHAVEN", 51, 8),
              station("VCC", "CALDERFORD", 48.5, 10), station("VDD", "DUNWICK", 52.5, 2)};
    a.ndbs = {station("NAA", "ALDERMOOR", 50.4, 6), station("NBB", "BRENTHAVEN", 48, 3)};
    a.placements = {"Welcome to Aldermoor Field", "Control tower, BRENTHAVEN"};
    a.broadcasts = {{0x27, 0x50, "ALDERMOOR Information Alpha"}};
    difftest::WorldDescription b = a;
    b.vors[0].name = "ALDERMORE";
    b.vors[1] = station("VBB", "BRENTHAVEN", 51 + 20.0 / 60, 8);
    b.vors.erase(b.vors.begin() + 2);
    b.vors.insert(b.vors.begin(), station("VEE", "ELMBURY", 47, 7));
    b.ndbs[0].elevation_m = 450;
    b.placements[1] = "Control tower, BRENTHAVEN; closed Sundays";
    difftest::build(a).write_to(argv[1]);
    difftest::build(b).write_to(argv[2]);
    return 0;
}
