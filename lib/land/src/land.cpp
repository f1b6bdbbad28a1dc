#include "land/land.hpp"

#include "land_table.hpp"

namespace land {

namespace {

// The characters of the table run from '?' up; each holds five bits of a
// zig-zag difference, and 32 on every character but a number's last.
constexpr unsigned char kFirstCode = '?';
constexpr unsigned kMoreFollows = 32;
// A difference on a grid of 10^5 steps takes at most four characters; more
// than seven (35 bits) is a damaged table, not a number to go on with.
constexpr int kMostCharacters = 7;

}  // namespace

LandRingReader::LandRingReader(const LandRing& ring) : ring_(ring) {}

bool LandRingReader::next(LonLat& p) {
    if (points_read_ >= ring_.point_count) return false;
    std::int64_t difference[2];
    for (std::int64_t& d : difference) {
        std::uint64_t zigzag = 0;
        int shift = 0;
        for (int n = 0;; ++n) {
            if (at_ >= ring_.code_size || n == kMostCharacters) return false;
            const unsigned group = static_cast<unsigned char>(ring_.codes[at_++]) - kFirstCode;
            zigzag |= static_cast<std::uint64_t>(group & (kMoreFollows - 1)) << shift;
            shift += 5;
            if (group < kMoreFollows) break;
        }
        d = (zigzag & 1) ? -static_cast<std::int64_t>(zigzag >> 1) - 1 : static_cast<std::int64_t>(zigzag >> 1);
    }
    x_ += difference[0];
    y_ += difference[1];
    ++points_read_;
    const LandGrid& g = *ring_.grid;
    p.lon = static_cast<double>(x_) * g.lon_step + g.west_edge;
    p.lat = static_cast<double>(y_) * g.lat_step + g.south_edge;
    return true;
}

GeoBox LandRing::bounds() const {
    const LandGrid& g = *grid;
    return {grid_bounds.min_x * g.lon_step + g.west_edge, grid_bounds.min_y * g.lat_step + g.south_edge,
            grid_bounds.max_x * g.lon_step + g.west_edge, grid_bounds.max_y * g.lat_step + g.south_edge};
}

GeoRing LandRing::points() const {
    GeoRing ring;
    ring.reserve(point_count);
    LandRingReader reader(*this);
    LonLat p;
    while (reader.next(p)) ring.push_back(p);
    return ring;
}

std::span<const LandRing> land_rings(LandScale scale) {
    return scale == LandScale::coarse_110m ? detail::kCoarseRings : detail::kFineRings;
}

}  // namespace land
