// Small worlds described in a few lines, for worlddiff's tests: VOR
// stations (one channel), NDB stations, placement texts and ATIS
// broadcasts, written in that order, so that a test changes one record and
// inserts or removes others before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"

namespace difftest {

struct Broadcast {
    std::uint8_t units_bcd;  // 1uu.hh MHz
    std::uint8_t hundredths_bcd;
    std::string text;
};

struct WorldDescription {
    std::vector<fixture::Station> vors;
    std::vector<fixture::Station> ndbs;
    std::vector<std::string> placements;
    std::vector<Broadcast> broadcasts;
};

inline fixture::Station station(std::string ident, std::string name, double latitude, double longitude,
                                std::uint16_t elevation = 100) {
    return {std::move(ident), std::move(name), fixture::latitude_value(latitude), fixture::longitude_value(longitude),
            elevation};
}

inline fixture::WorldBuilder build(const WorldDescription& d) {
    fixture::WorldBuilder w;
    // A section is written only when it holds a record.
    if (!d.vors.empty()) {
        w.vor_section(0, 0).run_starts_here(0);
        for (const fixture::Station& s : d.vors) w.vor(s);
        w.brk();
    }
    if (!d.ndbs.empty()) {
        w.ndb_section();
        for (const fixture::Station& s : d.ndbs) w.ndb(s, 0x0344, 0x05);
        w.ndb_section_ends_here();
    }
    if (!d.placements.empty()) {
        w.placement_section();
        for (const std::string& text : d.placements) w.placement(text);
        w.filler(2);
    }
    if (!d.broadcasts.empty()) {
        w.atis_section();
        for (const Broadcast& b : d.broadcasts) w.atis(b.units_bcd, b.hundredths_bcd, b.text);
        w.filler(2);
    }
    return w;
}

}  // namespace difftest
