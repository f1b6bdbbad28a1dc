// Land under the page's map: closed rings of (longitude, latitude) points in
// degrees, each ring one piece of land (an island, a continent's outline).
// The caller owns the points; the writer reads them while it writes the page.
// A table of coastlines is a static array of points per ring and an array of
// LandRing over them, so the land costs nothing to pass in.
#pragma once

#include <span>

namespace worldexport {

struct LonLat {
    double longitude_deg = 0;
    double latitude_deg = 0;
};

using LandRing = std::span<const LonLat>;
using LandRings = std::span<const LandRing>;

}  // namespace worldexport
