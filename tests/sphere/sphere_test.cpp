// Distances on the Earth's sphere against arcs whose length is known in
// degrees (along a meridian, along the equator, through a pole), by the
// haversine from positions and by the chord between unit vectors, and the
// chord of a distance and back, up to the antipodes and past them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sphere/sphere.hpp"

namespace {

double nm_of_degrees(double degrees) { return degrees * std::numbers::pi / 180.0 * 3440.065; }

struct Arc {
    std::string what;
    double lat_a, lon_a, lat_b, lon_b;
    double degrees;  // the arc between them
};

const std::vector<Arc> kArcs{
    {"one degree of a meridian", 0, 0, 1, 0, 1},
    {"thirty degrees of a meridian", 10, 5, 40, 5, 30},
    {"thirty degrees of the equator across 180", 0, 165, 0, -165, 30},
    {"across 180, a fifth of a degree", 0, 179.9, 0, -179.9, 0.2},
    {"over the pole", 89.9, 0, 89.9, 180, 0.2},
    {"from pole to pole", 90, 0, -90, 77, 180},
    {"antipodes on the equator", 0, -30, 0, 150, 180},
    {"a latitude past 90 lands over the pole", 91, 0, 89, 180, 0},
    {"one point", 51.2, -1.3, 51.2, -1.3, 0},
};

TEST(Sphere, DistancesOfArcsKnownInDegrees) {
    for (const Arc& arc : kArcs) {
        const double expected = nm_of_degrees(arc.degrees);
        const double by_positions = sphere::distance_nm(arc.lat_a, arc.lon_a, arc.lat_b, arc.lon_b);
        EXPECT_NEAR(by_positions, expected, 1e-9 * sphere::kEarthRadiusNm) << arc.what;
        // The chord loses digits only near the antipodes, where the arc
        // changes slowly with it.
        const sphere::UnitVector a = sphere::unit_vector(arc.lat_a, arc.lon_a);
        const sphere::UnitVector b = sphere::unit_vector(arc.lat_b, arc.lon_b);
        EXPECT_NEAR(sphere::distance_nm(a, b), expected, arc.degrees == 180 ? 1e-4 : 1e-6) << arc.what;
        EXPECT_DOUBLE_EQ(sphere::chord(a, b) * sphere::chord(a, b), sphere::squared_chord(a, b)) << arc.what;
    }
}

TEST(Sphere, ThirtyDegreesAre1801Point2Miles) {
    EXPECT_NEAR(sphere::distance_nm(0, 0, 30, 0), 1801.214, 0.0005);
}

TEST(Sphere, ChordOfADistanceAndBack) {
    for (const double nm : {0.1, 1.0, 30.0, 600.0, 5000.0, 10000.0}) {
        const double chord = sphere::chord_of(nm);
        EXPECT_NEAR(sphere::distance_nm_of_chord(chord), nm, 1e-9 * nm) << nm;
        // The chord of a distance is the chord between two points that far
        // apart on a meridian.
        const double degrees = nm / nm_of_degrees(1);
        EXPECT_NEAR(chord, sphere::chord(sphere::unit_vector(-degrees / 2, 0), sphere::unit_vector(degrees / 2, 0)),
                    1e-12)
            << nm;
    }
    // Past half the Earth's circumference the chord stays the diameter,
    // and a chord rounded a hair past it is the arc to the antipodes.
    const double half_way = nm_of_degrees(180);
    EXPECT_EQ(sphere::chord_of(half_way * 1.5), 2.0);
    EXPECT_EQ(sphere::chord_of(1e9), 2.0);
    EXPECT_NEAR(sphere::distance_nm_of_chord(2.0 + 1e-15), half_way, 1e-9);
}

}  // namespace
