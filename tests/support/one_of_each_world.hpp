// A world with one record of each kind that worldpatch edits, for its tests:
// a VOR, a VOR with a course, an NDB, a placement text and an ATIS
// broadcast, their offsets kept. The texts have room to spare and bytes
// after their terminating zero, and the NDB's tenths byte has high bits of
// its own, so that a test sees what an edit does to the bytes around a value.
#pragma once

#include <cstdint>
#include <string>

#include "fixture/world_builder.hpp"

namespace support {

struct FieldWorld {
    fixture::WorldBuilder w;
    std::uint32_t vor = 0, course = 0, ndb = 0, placement = 0, atis = 0;
    FieldWorld() {
        w.vor_section(0, 0).run_starts_here(0);
        vor = w.position();
        w.vor(fixture::Station{"VAA", "ALDERMOOR", fixture::latitude_value(10.5), fixture::longitude_value(20.25), 100});
        course = w.position();
        w.course(fixture::Station{"VCC", "CALDERFORD", fixture::latitude_value(-30), fixture::longitude_value(-40), 200}, 0x4000, 0x0100);
        w.brk();
        w.ndb_section();
        ndb = w.position();
        w.ndb(fixture::Station{"NAA", "NETHERWICK", fixture::latitude_value(50), fixture::longitude_value(5), 300}, 0x0344, 0xA5);
        w.ndb_section_ends_here();
        w.placement_section();
        placement = w.position();
        w.placement_raw(27 + 30, std::string("Old text\0junk", 13) + std::string(17, 'J'));
        w.filler(2);
        w.atis_section();
        atis = w.position();
        w.atis_raw(0x27, 0x50, 16 + 40, std::string("LARCH information\0", 18) + std::string(22, '\xB0'));
        w.filler(2);
    }
};

}  // namespace support
