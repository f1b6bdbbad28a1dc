// The land inside a view box, as rings the map writer projects into a path
// and the page embeds.
#pragma once

#include <span>
#include <vector>

#include "land/geo.hpp"
#include "land/land.hpp"

namespace land {

// One ring clipped to a box (Sutherland-Hodgman, one side of the box after
// the other). The result is a single ring, possibly with stretches along
// the box's sides where the ring went out and came back in; every point of
// the box's inside keeps the in-or-out it had for the ring, so an even-odd
// fill of clipped rings shows inside the box what the whole rings show.
// Points that cut a side are held to the box, so no output point leaves it.
// Fewer than three points come back as an empty ring.
GeoRing clip_ring(std::span<const LonLat> ring, GeoBox box);

// The land of a scale clipped to the view, each ring taken as it is and
// shifted by -360 and +360 degrees, so that a view across the antimeridian
// (east beyond 180, or west below -180, within -540 to 540) gets the land
// of both sides in its own longitudes. Rings whose bounds miss the view are
// not decoded; rings clipped to nothing or to no area are left out.
std::vector<GeoRing> clip_land(LandScale scale, GeoBox view);

}  // namespace land
