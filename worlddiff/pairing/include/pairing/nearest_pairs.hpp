// The stations of one kind and identifier paired across the two worlds,
// nearest first: of all the pairs not farther apart than the limit, the
// nearest is taken, then the nearest of those left, and so on; pairs as
// near as each other go by OLD's file order, then NEW's. A station that
// finds no partner within the limit is left unpaired.
//
// Identifiers repeat (in a damaged file every station can hold the same
// one), so the pairs are found without looking at every pair: NEW's
// positions in a k-d tree that forgets each position once its stations are
// paired, and for each OLD station its nearest NEW one in a queue, looked
// up again when that one is taken. Distances are squared chords between
// the stations' points on the unit sphere (sphere/sphere.hpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sphere/sphere.hpp"

namespace worlddiff {

struct PlacedStation {
    sphere::UnitVector point;
    std::uint32_t index;  // the record's place in its world, file order
};

struct StationPair {
    std::uint32_t old_index;
    std::uint32_t new_index;
    bool operator==(const StationPair&) const = default;
};

// olds and news in file order. The pairs come in the order they were
// taken.
std::vector<StationPair> pair_nearest(std::span<const PlacedStation> olds, std::span<const PlacedStation> news,
                                      double limit_squared_chord);

// The same by looking at every pair: for few stations, and to test the
// other against.
std::vector<StationPair> pair_nearest_by_every_pair(std::span<const PlacedStation> olds,
                                                    std::span<const PlacedStation> news, double limit_squared_chord);

}  // namespace worlddiff
