// Distances between stations: great circles on a sphere, in nautical miles
// of one minute of arc each (60 to the degree). Positions are points on the
// unit sphere and distances are compared as the squared chord between them,
// which orders pairs as the arc does and needs no trigonometry per pair.
// A latitude past 90 degrees, which the format's latitude factor allows,
// lands over the pole, where the same formulas put it.
#pragma once

namespace worlddiff {

struct SpherePoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

SpherePoint sphere_point(double latitude_deg, double longitude_deg);

double squared_chord(const SpherePoint& a, const SpherePoint& b);

// The squared chord of an arc of so many nautical miles, and back.
double squared_chord_of_miles(double nautical_miles);
double miles_of_squared_chord(double squared_chord);

// Two stations of one identifier this far apart or less are one station.
inline constexpr double kPairingMiles = 30.0;

}  // namespace worlddiff
