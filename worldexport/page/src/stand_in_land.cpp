#include "page/stand_in_land.hpp"

#include <array>

namespace worldexport {

namespace {

// Each rectangle as its four corners, counter-clockwise from the south-west.
constexpr std::array<LonLat, 4> rectangle(double west, double south, double east, double north) {
    return {{{west, south}, {east, south}, {east, north}, {west, north}}};
}

constexpr std::array<std::array<LonLat, 4>, 5> kRectangles{{
    rectangle(-125, 25, -65, 50),   // a block where one continent lies
    rectangle(-80, -55, -35, 10),   // and its southern neighbour
    rectangle(-10, 36, 40, 70),     // another to the east
    rectangle(-17, -35, 50, 36),    // south of that
    rectangle(60, 5, 145, 70),      // the largest, further east
}};

const std::array<LandRing, 5> kRings{{
    kRectangles[0], kRectangles[1], kRectangles[2], kRectangles[3], kRectangles[4],
}};

}  // namespace

LandRings stand_in_land() { return kRings; }

}  // namespace worldexport
