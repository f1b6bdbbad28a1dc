// Distances on the sphere of the checks: great-circle distances in nautical
// miles on a sphere of radius 3440.065 NM, between positions in degrees.
#pragma once

namespace worldcheck {

inline constexpr double kEarthRadiusNm = 3440.065;

struct UnitVector {
    double x, y, z;
};

UnitVector unit_vector(double latitude_deg, double longitude_deg);

// The haversine form: exact to the last bits for the short distances the
// checks measure, and across 180 degrees and over the poles alike.
double distance_nm(double latitude_a, double longitude_a, double latitude_b, double longitude_b);

// The straight-line distance through the unit sphere between two points a
// distance apart on its surface (capped at the diameter, 2).
double chord_of(double distance_nm);

// The great-circle distance of two points from the square of their chord
// (of their unit vectors, already at hand): 2R asin(c / 2), as exact as the
// haversine for the distances the checks measure, without its trigonometry
// of the two positions.
double distance_of_squared_chord(double squared_chord);

}  // namespace worldcheck
