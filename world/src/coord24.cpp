/*
 * Decodes three-byte coordinates, low bytes first, and scales them to degrees.
 */
#include "world/coord24.hpp"

#include "world/byte_order.hpp"

namespace world {

Coord24 read_coord24(const std::uint8_t* p) {
    return Coord24{s8(p + 2) * 65536 + le_u16(p)};
}

double coord24_to_degrees(std::int32_t v) { return (static_cast<double>(v) / 8388608.0) * 180.0; }

double longitude_degrees(Coord24 c) { return coord24_to_degrees(c.value); }

// The value 4194304 gives 90 degrees of longitude but 75.484368 of latitude.
double latitude_degrees(Coord24 c) { return coord24_to_degrees(c.value) * 0.8387152; }

}  // namespace world
