// Positions are stored as 24-bit signed fractions of a half turn: a u16 in
// the low two bytes and an s8 in the third, so the value runs from -2^23
// (-180 degrees) to just under +2^23 (+180 degrees).
#pragma once

#include <cstdint>

namespace world {

struct Coord24 {
    std::int32_t value;
};

Coord24 read_coord24(const std::uint8_t* p);

// The division by 2^23 comes before the multiplication by 180, the order the
// format states. The order does not change a result: a division by a power of
// two is exact, and v x 180 needs at most 31 bits, so neither order rounds and
// both give v x 180 / 2^23 exactly. The format's order is kept so the code
// reads like it.
double coord24_to_degrees(std::int32_t v);

double longitude_degrees(Coord24 c);

// Latitudes carry an extra scale factor applied after the conversion.
double latitude_degrees(Coord24 c);

}  // namespace world
