// Units of the stored fields. Elevations are whole metres and angles 16-bit
// fractions of a full turn; the exports convert them exactly. The listings
// show them with the factors they have always used (3.28 ft per metre,
// 182.0455 units per degree), not the exact ones, so that old and new
// listings compare equal.
#pragma once

#include <cstdint>

namespace world {

// A stored angle: 65536 units to the full turn.
inline constexpr double kAngleUnitsPerTurn = 65536.0;

// The international foot, for elevations in feet.
inline constexpr double kMetresPerFoot = 0.3048;

// The listings' factors.
inline constexpr double kListingFeetPerMetre = 3.28;
inline constexpr double kListingAngleUnitsPerDegree = 182.0455;

inline double elevation_feet(std::uint16_t metres) { return static_cast<double>(metres) * kListingFeetPerMetre; }

inline double angle_degrees(std::uint16_t value) { return static_cast<double>(value) / kListingAngleUnitsPerDegree; }

}  // namespace world
