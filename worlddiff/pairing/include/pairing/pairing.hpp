// Which record of the OLD world is which of the NEW. The rules, in order:
//   1. stations (VOR, NDB) by kind and identifier, never farther apart than
//      30 NM; where one identifier has several stations on either side, the
//      nearest pair first (nearest_pairs.hpp);
//   2. ATIS broadcasts by frequency; of several on one frequency, those of
//      one text first, then the rest in file order;
//   3. placement texts by text;
//   4. of the records left, one of a kind at the same offset on both sides:
//      a record edited in place (renamed, retexted, retuned, moved far);
//   5. what is left is removed (OLD) or added (NEW).
// Where several records tie, they pair in OLD's file order, then NEW's. The
// offset is a key only in rule 4, so that records inserted or removed
// before the others, which move every later offset, leave the pairs as
// they are.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "sides/world_side.hpp"

namespace worlddiff {

// Two stations of one kind and identifier this far apart or less, on the
// Earth's sphere, can be one station.
inline constexpr double kPairingMiles = 30.0;

struct Pairing {
    static constexpr std::uint32_t kUnpaired = std::numeric_limits<std::uint32_t>::max();
    // By record index: the partner on the other side, or kUnpaired.
    std::vector<std::uint32_t> new_of_old;
    std::vector<std::uint32_t> old_of_new;
};

Pairing pair_worlds(const WorldSide& old_side, const WorldSide& new_side);

}  // namespace worlddiff
