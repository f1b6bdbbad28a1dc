#include "sphere/sphere.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sphere {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

}  // namespace

UnitVector unit_vector(double latitude_deg, double longitude_deg) {
    const double lat = latitude_deg * kRadiansPerDegree;
    const double lon = longitude_deg * kRadiansPerDegree;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

double squared_chord(const UnitVector& a, const UnitVector& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

double chord(const UnitVector& a, const UnitVector& b) { return std::sqrt(squared_chord(a, b)); }

double chord_of(double distance_nm) {
    const double angle = std::min(distance_nm / kEarthRadiusNm, std::numbers::pi);
    return 2 * std::sin(angle / 2);
}

double distance_nm_of_chord(double chord) {
    // Rounding can take a chord between antipodes a hair past 2.
    return 2 * kEarthRadiusNm * std::asin(std::min(1.0, chord / 2));
}

double distance_nm(const UnitVector& a, const UnitVector& b) { return distance_nm_of_chord(chord(a, b)); }

double distance_nm(double latitude_a, double longitude_a, double latitude_b, double longitude_b) {
    const double lat_a = latitude_a * kRadiansPerDegree;
    const double lat_b = latitude_b * kRadiansPerDegree;
    const double sin_lat = std::sin((lat_b - lat_a) / 2);
    const double sin_lon = std::sin((longitude_b - longitude_a) * kRadiansPerDegree / 2);
    const double h = sin_lat * sin_lat + std::cos(lat_a) * std::cos(lat_b) * sin_lon * sin_lon;
    return 2 * kEarthRadiusNm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

// The arc of a chord given by its square, as a search that compares squared
// chords has it: no square root is taken for the pairs it passes over.
double distance_of_squared_chord(double squared_chord) {
    return 2 * kEarthRadiusNm * std::asin(std::min(std::sqrt(squared_chord) / 2, 1.0));
}

}  // namespace sphere
