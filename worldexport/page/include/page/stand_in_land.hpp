// A few rectangles that stand in for the world's land until a real
// coastline table is passed to the page: enough to show that land is drawn
// under the stations and pans and zooms with them, no claim to geography.
#pragma once

#include <string_view>

#include "page/land_rings.hpp"

namespace worldexport {

LandRings stand_in_land();

// What the page's legend says of this land.
inline constexpr std::string_view kStandInLandCredit = "Land: stand-in rectangles, not a coastline";

}  // namespace worldexport
