// Positions and boxes on the globe, in degrees, as the land table and the
// clipper hand them to the map writer and the page.
#pragma once

#include <vector>

namespace land {

struct LonLat {
    double lon;  // degrees east; a view across 180 degrees shifts it by 360
    double lat;  // degrees north
};

// A box of longitudes and latitudes. east may exceed 180 (and west fall
// below -180) for a view across the antimeridian: longitudes there are
// shifted by 360.
struct GeoBox {
    double west;
    double south;
    double east;
    double north;
};

// A closed ring: the last point joins the first, which is not repeated.
using GeoRing = std::vector<LonLat>;

}  // namespace land
