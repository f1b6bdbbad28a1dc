// Apart from land.cpp, so that a program that never asks for the 1:10m
// rings links none of their table.
#include "land/land.hpp"
#include "land_table.hpp"

namespace land {

std::span<const LandRing> finest_land_rings() { return detail::kFinestRings; }

}  // namespace land
