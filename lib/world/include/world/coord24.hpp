// Positions are stored as 24-bit signed fractions of a half turn: a u16 in
// the low two bytes and an s8 in the third, so the value runs from -2^23
// (-180 degrees) to just under +2^23 (+180 degrees).
#pragma once

#include <cstdint>

#include "world/byte_order.hpp"

namespace world {

struct Coord24 {
    std::int32_t value;
};

inline constexpr std::int32_t kCoord24Min = -8388608;  // -2^23
inline constexpr std::int32_t kCoord24Max = 8388607;   // 2^23 - 1
// The units of a half turn, 180 degrees.
inline constexpr double kCoord24HalfTurn = 8388608.0;  // 2^23
// Latitudes carry this scale factor, applied after the conversion to
// degrees: the coordinate holds about -150.97 to 150.97 degrees of latitude.
inline constexpr double kLatitudeFactor = 0.8387152;

// Inline, as the following readings: every listed and exported station
// reads two.
inline Coord24 read_coord24(const std::uint8_t* p) { return Coord24{s8(p + 2) * 65536 + le_u16(p)}; }

// The three bytes read_coord24 reads back as c (which lies in kCoord24Min to
// kCoord24Max).
void write_coord24(std::uint8_t* p, Coord24 c);

// The division by 2^23 comes before the multiplication by 180, the order the
// format states. The order does not change a result: a division by a power of
// two is exact, and v x 180 needs at most 31 bits, so neither order rounds and
// both give v x 180 / 2^23 exactly. The format's order is kept so the code
// reads like it.
inline double coord24_to_degrees(std::int32_t v) { return (static_cast<double>(v) / kCoord24HalfTurn) * 180.0; }

inline double longitude_degrees(Coord24 c) { return coord24_to_degrees(c.value); }

inline double latitude_degrees(Coord24 c) { return coord24_to_degrees(c.value) * kLatitudeFactor; }

// The stored value whose reading (longitude_degrees, latitude_degrees) is
// nearest to degrees: every value the coordinate holds reads back to itself.
// Degrees past the ends give the end (180 gives 2^23 - 1); not a number
// gives kCoord24Min.
Coord24 longitude_coord24(double degrees);
Coord24 latitude_coord24(double degrees);

}  // namespace world
