// A region of the globe given on the command line as --bbox
// WEST,SOUTH,EAST,NORTH in degrees, read as RFC 7946 reads a bounding box:
// a WEST greater than EAST is a box across the 180th meridian, so
// 170,-50,-170,-30 spans 20 degrees of longitude with 180 in its middle.
// Its edges belong to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace records {

struct Region {
    double west;
    double south;
    double east;
    double north;

    bool crosses_antimeridian() const { return west > east; }
    // East as a longitude that runs on past 180 for a box across it, so
    // that east - west is the box's width.
    double unwrapped_east() const { return crosses_antimeridian() ? east + 360.0 : east; }
    bool contains(double latitude, double longitude) const;
};

// The region a --bbox value names, or why it names none: a message that
// opens with the value ("10,20,30: expected four numbers ...").
struct RegionParse {
    std::optional<Region> region;
    std::string error;
};
RegionParse parse_region(std::string_view text);

}  // namespace records
