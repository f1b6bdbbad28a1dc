// The generated rings of land_table.cpp and land_10m_table.cpp.
#pragma once

#include <span>

#include "land/land.hpp"

namespace land::detail {

extern const std::span<const LandRing> kCoarseRings;
extern const std::span<const LandRing> kFineRings;
// In land_10m_table.cpp.
extern const std::span<const LandRing> kFinestRings;

}  // namespace land::detail
