/*
 * Cuts border lines to a view box. clip_borders() tries each line at three longitude shifts,
 * decodes those whose bounds meet the view and passes them to clip_line(), which joins the parts
 * that clip_step() finds inside into pieces.
 */
#include "land/border_clip.hpp"

#include <algorithm>

namespace land {

namespace {

bool overlaps(const GeoBox& a, const GeoBox& b) {
    // Touching counts as overlap, so a line whose bounds have no height or width can still match
    // along a side.
    return a.west <= b.east && b.west <= a.east && a.south <= b.north && b.south <= a.north;
}

// The part of the step a-b inside the box, as the fractions t0 <= t1 of the
// way from a; false when the step misses the box.
bool clip_step(const LonLat& a, const LonLat& b, const GeoBox& box, double& t0, double& t1) {
    const double dx = b.lon - a.lon;
    const double dy = b.lat - a.lat;
    t0 = 0.0;
    t1 = 1.0;
    // Sides in the order west, east, south, north; a point at t is inside a side while t * p <= q.
    // From lon 0 to 10 in a box from 4 to 8, t0 = -4 / -10 = 0.4 and t1 = 8 / 10 = 0.8.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.lon - box.west, box.east - a.lon, a.lat - box.south, box.north - a.lat};
    for (int i = 0; i < 4; ++i) {
        // The step runs parallel to this side, so there is nothing to divide by: it is wholly
        // outside or not limited here.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

// A point of the step, held to the box against rounding.
LonLat along(const LonLat& a, const LonLat& b, double t, const GeoBox& box) {
    return {std::clamp(a.lon + t * (b.lon - a.lon), box.west, box.east),
            std::clamp(a.lat + t * (b.lat - a.lat), box.south, box.north)};
}

}  // namespace

std::vector<GeoLine> clip_line(std::span<const LonLat> line, GeoBox box) {
    std::vector<GeoLine> pieces;
    GeoLine piece;
    const auto finish = [&] {
        if (piece.size() >= 2) pieces.push_back(std::move(piece));
        piece.clear();
    };
    for (std::size_t i = 1; i < line.size(); ++i) {
        const LonLat& a = line[i - 1];
        const LonLat& b = line[i];
        double t0 = 0;
        double t1 = 0;
        if (!clip_step(a, b, box, t0, t1)) {
            finish();
            continue;
        }
        // With t0 at 0 and a piece under way, a is already that piece's last point and is not
        // added again.
        if (t0 > 0 || piece.empty()) {
            finish();
            piece.push_back(along(a, b, t0, box));
        }
        piece.push_back(along(a, b, t1, box));
        // The step leaves the box before b, so the piece ends here and a later entry is not joined
        // to it.
        if (t1 < 1) finish();
    }
    finish();
    return pieces;
}

std::vector<GeoLine> clip_borders(LandScale scale, GeoBox view) {
    std::vector<GeoLine> clipped;
    for (const BorderLine& line : border_lines(scale)) {
        const GeoBox bounds = line.bounds();
        // A view from 170 to 190 finds a border at -175 through the +360 shift, at 185.
        for (const double shift : {-360.0, 0.0, 360.0}) {
            const GeoBox shifted{bounds.west + shift, bounds.south, bounds.east + shift, bounds.north};
            if (!overlaps(shifted, view)) continue;
            GeoLine points = line.points();
            for (LonLat& p : points) p.lon += shift;
            for (GeoLine& piece : clip_line(points, view)) clipped.push_back(std::move(piece));
        }
    }
    return clipped;
}

}  // namespace land
