// The borders inside a view box, as open lines that the map writer projects
// into a path and the page draws.
#pragma once

#include <span>
#include <vector>

#include "land/borders.hpp"
#include "land/geo.hpp"

namespace land {

// An open line: its points in order, the last not joined to the first.
using GeoLine = std::vector<LonLat>;

// The pieces of one line inside a box (Liang-Barsky, step by step): a line
// that leaves the box and comes back gives a piece for each stretch inside.
// Points where a step crosses a side lie on that side. Pieces of fewer than
// two points are left out.
std::vector<GeoLine> clip_line(std::span<const LonLat> line, GeoBox box);

// The borders of a scale clipped to the view, each line taken as it is and
// shifted by -360 and +360 degrees, as clip_land takes the land, so that a
// view across the antimeridian gets the borders of both sides. Lines whose
// bounds miss the view are not decoded.
std::vector<GeoLine> clip_borders(LandScale scale, GeoBox view);

}  // namespace land
