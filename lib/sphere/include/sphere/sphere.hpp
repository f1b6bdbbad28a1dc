// The Earth as every program measures it: a sphere of radius 3440.065
// nautical miles, positions in degrees of latitude and longitude on it.
// A latitude past 90 degrees, which the format's latitude factor allows,
// lands over the pole, where the same formulas put it.
//
// Two ways to the same great-circle distance: from two positions (the
// haversine, exact to the last bits at the short distances stations lie
// apart), and from the chord between two points on the unit sphere, which
// orders pairs as the arc does and needs no trigonometry per pair: a
// search compares chords, or their squares, against the chord of its limit.
#pragma once

namespace sphere {

inline constexpr double kEarthRadiusNm = 3440.065;

// A point on the unit sphere: x towards latitude 0, longitude 0; y towards
// longitude 90 east; z towards the north pole.
struct UnitVector {
    double x, y, z;
};

UnitVector unit_vector(double latitude_deg, double longitude_deg);

// The straight-line distance through the unit sphere, and its square.
double squared_chord(const UnitVector& a, const UnitVector& b);
double chord(const UnitVector& a, const UnitVector& b);

// The chord of an arc of so many nautical miles (capped at the diameter,
// 2), and the arc of a chord.
double chord_of(double distance_nm);
double distance_nm_of_chord(double chord);
double distance_of_squared_chord(double squared_chord);

double distance_nm(const UnitVector& a, const UnitVector& b);
double distance_nm(double latitude_a, double longitude_a, double latitude_b, double longitude_b);

}  // namespace sphere
