// The generated rings of land_table.cpp.
#pragma once

#include <span>

#include "land/land.hpp"

namespace land::detail {

extern const std::span<const LandRing> kCoarseRings;
extern const std::span<const LandRing> kFineRings;

}  // namespace land::detail
