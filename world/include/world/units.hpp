// Elevations and angles as the listings show them. The factors are the ones
// the listings have always used (3.28 ft per metre, 182.0455 units per
// degree), not the exact ones, so that old and new listings compare equal.
#pragma once

#include <cstdint>

namespace world {

inline double elevation_feet(std::uint16_t metres) { return static_cast<double>(metres) * 3.28; }

inline double angle_degrees(std::uint16_t value) { return static_cast<double>(value) / 182.0455; }

}  // namespace world
