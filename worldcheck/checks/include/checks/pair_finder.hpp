// The checks of pairs of stations: two on one frequency, or with one ident,
// within a distance. Each check puts its stations on a grid of cubes over
// the unit sphere, as wide as the check's distance through it, keyed by
// what the pair must share (the frequency, the ident); a station meets only
// those in its own cube and the 26 around it. Points on the sphere are
// near in space where they are near on the globe, so the grid needs no
// seam at 180 degrees and no care at the poles.
#pragma once

#include <cstdint>
#include <vector>

#include "checks/check_options.hpp"
#include "checks/check_table.hpp"
#include "checks/station_store.hpp"

namespace worldcheck {

// Stations by their index in the store; first is the one that comes first
// (files in the order given, then offset).
struct PairFinding {
    std::uint32_t first;
    std::uint32_t second;
    Check check;
};

// Whether station a comes before station b in the order findings are told.
inline bool comes_before(const Station& a, const Station& b) {
    return a.file != b.file ? a.file < b.file : a.offset < b.offset;
}

// Every pair finding of the checks that are on, in no particular order.
std::vector<PairFinding> find_pairs(const StationStore& store, const CheckOptions& options);

// Whether two NDB names differ, ignoring ASCII case and blanks at either end.
bool names_differ(std::string_view a, std::string_view b);

}  // namespace worldcheck
