/*
 * Cuts closed land rings to a view box. clip_land() tries each ring at three longitude shifts,
 * decodes those whose bounds overlap the view and hands them to clip_ring(), which runs
 * clip_side() once for each side, every pass working on the points the one before it left.
 */
#include "land/land_clip.hpp"

#include <algorithm>
#include <cmath>

namespace land {

namespace {

enum class Side { west, east, south, north };

// A point exactly on a side counts as inside, so clip_side() keeps it.
bool inside(const LonLat& p, Side side, const GeoBox& box) {
    switch (side) {
        case Side::west: return p.lon >= box.west;
        case Side::east: return p.lon <= box.east;
        case Side::south: return p.lat >= box.south;
        case Side::north: return p.lat <= box.north;
    }
    return false;
}

// Where the edge a-b meets the side's line. The coordinate along the side
// is held between the edge's ends, so that rounding cannot carry it out of
// the box that earlier sides already cut.
LonLat crossing(const LonLat& a, const LonLat& b, Side side, const GeoBox& box) {
    if (side == Side::west || side == Side::east) {
        const double x = side == Side::west ? box.west : box.east;
        // The ends lie on different sides of the line, so their longitudes differ and the divisor
        // is not zero. From lon 0 to 10 with west at 4, t is 0.4.
        const double t = (x - a.lon) / (b.lon - a.lon);
        const double y = std::clamp(a.lat + t * (b.lat - a.lat), std::min(a.lat, b.lat), std::max(a.lat, b.lat));
        return {x, y};
    }
    const double y = side == Side::south ? box.south : box.north;
    const double t = (y - a.lat) / (b.lat - a.lat);
    const double x = std::clamp(a.lon + t * (b.lon - a.lon), std::min(a.lon, b.lon), std::max(a.lon, b.lon));
    return {x, y};
}

void clip_side(const GeoRing& in, GeoRing& out, Side side, const GeoBox& box) {
    out.clear();
    if (in.empty()) return;
    // Starting from the last point covers the edge that closes the ring.
    LonLat previous = in.back();
    bool previous_inside = inside(previous, side, box);
    for (const LonLat& p : in) {
        const bool p_inside = inside(p, side, box);
        // The crossing goes before p to keep the ring's order: an edge coming in adds crossing and
        // p, one going out the crossing alone.
        if (p_inside != previous_inside) out.push_back(crossing(previous, p, side, box));
        if (p_inside) out.push_back(p);
        previous = p;
        previous_inside = p_inside;
    }
}

// Shoelace sum, its sign following the ring's direction; a unit square gives 2 or -2. clip_land()
// only asks whether it is zero.
double twice_area(const GeoRing& ring) {
    double sum = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += (ring[j].lon - ring[i].lon) * (ring[j].lat + ring[i].lat);
    return sum;
}

bool overlaps(const GeoBox& a, const GeoBox& b) {
    // Strict, unlike the border test: a ring that merely touches the view would have no area
    // inside it.
    return a.west < b.east && b.west < a.east && a.south < b.north && b.south < a.north;
}

}  // namespace

GeoRing clip_ring(std::span<const LonLat> ring, GeoBox box) {
    GeoRing a(ring.begin(), ring.end());
    GeoRing b;
    // clip_side() clears its output before reading, so input and output must be different vectors;
    // after four passes the result is back in a.
    clip_side(a, b, Side::west, box);
    clip_side(b, a, Side::east, box);
    clip_side(a, b, Side::south, box);
    clip_side(b, a, Side::north, box);
    if (a.size() < 3) a.clear();
    return a;
}

std::vector<GeoRing> clip_land(LandScale scale, GeoBox view) {
    std::vector<GeoRing> clipped;
    for (const LandRing& ring : land_rings(scale)) {
        const GeoBox bounds = ring.bounds();
        for (const double shift : {-360.0, 0.0, 360.0}) {
            const GeoBox shifted{bounds.west + shift, bounds.south, bounds.east + shift, bounds.north};
            if (!overlaps(shifted, view)) continue;
            // Decoded anew for each shift, so shifts do not add up.
            GeoRing points = ring.points();
            for (LonLat& p : points) p.lon += shift;
            GeoRing inside_view = clip_ring(points, view);
            // A ring can collapse onto a side of the box, with three or more points but no area.
            if (inside_view.empty() || twice_area(inside_view) == 0) continue;
            clipped.push_back(std::move(inside_view));
        }
    }
    return clipped;
}

}  // namespace land
