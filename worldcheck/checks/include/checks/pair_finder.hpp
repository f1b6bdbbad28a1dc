// The checks of pairs of stations: two on one frequency, or with one ident,
// within a distance. The stations are grouped by what a pair must share
// (the frequency, the ident), and each group put on a grid of cubes over
// the unit sphere, as wide as its checks' distance through it; a station
// meets only those in its own cube and the 26 around it. The checks of one
// frequency (same-site, and VOR or NDB same-frequency) share one grid, as
// wide as the farther of them reaches. Points on the sphere are
// near in space where they are near on the globe, so the grid needs no
// seam at 180 degrees and no care at the poles.
#pragma once

#include <cstdint>
#include <vector>

#include "checks/check_options.hpp"
#include "checks/check_table.hpp"
#include "checks/large_allocator.hpp"
#include "sphere/sphere.hpp"
#include "checks/station_store.hpp"

namespace worldcheck {

// Stations by their index in the store; first is the one that comes first
// (files in the order given, then offset).
// The pair's distance is not kept: a crowded world has ten pairs a station,
// and pair_distance_nm gives it again from the two vectors, as the check
// measured it, at the cost of a square root and an arcsine.
struct PairFinding {
    std::uint32_t first;
    std::uint32_t second;
    Check check;
};

// Whether station a comes before station b in the order findings are told.
inline bool comes_before(const Station& a, const Station& b) {
    return a.file != b.file ? a.file < b.file : a.offset < b.offset;
}

// Each station's point on the unit sphere, which the pairs are found by.
LargeVector<sphere::UnitVector> station_vectors(const StationStore& store);

// Every pair finding of the checks that are on, in no particular order;
// vectors are the stations' own (station_vectors).
LargeVector<PairFinding> find_pairs(const StationStore& store, const CheckOptions& options,
                                    const LargeVector<sphere::UnitVector>& vectors);

// The distance of a pair as its check measured it: from the chord of the
// two stations' vectors (2R asin(c / 2)), no trigonometry of the positions.
inline double pair_distance_nm(const sphere::UnitVector& a, const sphere::UnitVector& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return sphere::distance_of_squared_chord(dx * dx + dy * dy + dz * dz);
}

// Whether two NDB names differ, ignoring ASCII case and blanks at either end.
bool names_differ(std::string_view a, std::string_view b);

}  // namespace worldcheck
