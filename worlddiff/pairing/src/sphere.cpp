/*
 * Turns positions into points on the unit sphere and converts between miles along the surface and
 * the squared straight line between two points.
 */
#include "pairing/sphere.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace worlddiff {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kMilesPerRadian = 60.0 / kRadiansPerDegree;

}  // namespace

SpherePoint sphere_point(double latitude_deg, double longitude_deg) {
    const double lat = latitude_deg * kRadiansPerDegree;
    const double lon = longitude_deg * kRadiansPerDegree;
    // Latitude 0 and longitude 90 give (0, 1, 0), apart from rounding.
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

double squared_chord(const SpherePoint& a, const SpherePoint& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

double squared_chord_of_miles(double nautical_miles) {
    // An arc t spans a chord of 2 sin(t / 2): 30 miles are half a degree, a squared chord of about
    // 0.0000762.
    const double chord = 2.0 * std::sin(nautical_miles / kMilesPerRadian / 2.0);
    return chord * chord;
}

double miles_of_squared_chord(double squared_chord) {
    // Rounding can take a chord between antipodes a hair past 2.
    const double half = std::min(1.0, std::sqrt(squared_chord) / 2.0);
    return 2.0 * std::asin(half) * kMilesPerRadian;
}

}  // namespace worlddiff
