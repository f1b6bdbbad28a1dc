// The land of Natural Earth (public domain) at two scales, from the TopoJSON
// files of the world-atlas package, generated into land_table.cpp by
// tools/make_land_table.py. Rings are kept as differences on the source's
// own grid of integers and turned into degrees as they are read.
//
// The rings of a scale are outer coasts and lakes alike; a position is on
// land when it lies inside an odd number of them (even-odd), which is also
// how an SVG path with fill-rule="evenodd" fills them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "land/geo.hpp"

namespace land {

enum class LandScale {
    coarse_110m,  // 1:110 million, 128 rings: a world or a continent
    fine_50m,     // 1:50 million, 1421 rings: a country or a region
};

// How the grid maps to degrees: lon = x * lon_step + west_edge, likewise lat.
struct LandGrid {
    double lon_step;
    double lat_step;
    double west_edge;
    double south_edge;
};

struct GridBounds {
    std::int32_t min_x;
    std::int32_t min_y;
    std::int32_t max_x;
    std::int32_t max_y;
};

// One ring of the table, in its encoded form (see make_land_table.py): a
// run of characters holding the point-to-point differences on the grid.
struct LandRing {
    const LandGrid* grid;
    const char* codes;
    std::uint32_t code_size;
    std::uint32_t point_count;
    GridBounds grid_bounds;

    std::size_t size() const { return point_count; }
    GeoBox bounds() const;
    // The ring's points in degrees, decoded.
    GeoRing points() const;
};

// Reads a ring's points one at a time, without a vector.
class LandRingReader {
public:
    explicit LandRingReader(const LandRing& ring);
    // The next point into p; false once all point_count points were read
    // (or the codes ran out first, which a generated table never does).
    bool next(LonLat& p);

private:
    const LandRing& ring_;
    std::uint32_t at_ = 0;
    std::uint32_t points_read_ = 0;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

std::span<const LandRing> land_rings(LandScale scale);

// Natural Earth's land at 1:10m (4040 rings, 404,822 points), fine enough
// for the small islands the coarser scales leave out, for worldcheck's
// at-sea check. Its table (land_10m_table.cpp) is an object of its own, so
// that only a program that calls this holds its megabyte; the maps draw the
// scales above.
std::span<const LandRing> finest_land_rings();

}  // namespace land
