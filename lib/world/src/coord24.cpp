#include "world/coord24.hpp"

#include <cmath>
#include <initializer_list>

#include "world/byte_order.hpp"

namespace world {

namespace {

// The value in [kCoord24Min, kCoord24Max] whose reading is nearest to
// degrees. The first guess comes from the inverse conversion in floating
// point; its neighbours are tried too, as the guess can be one off where the
// value lies half-way between two steps.
template <class Reading>
Coord24 nearest(double degrees, double guess, Reading reading) {
    const double rounded = std::nearbyint(guess);
    const std::int32_t centre = !(rounded >= kCoord24Min) ? kCoord24Min
                                : rounded > kCoord24Max   ? kCoord24Max
                                                          : static_cast<std::int32_t>(rounded);
    std::int32_t best = centre;
    double best_distance = std::fabs(reading(centre) - degrees);
    for (const std::int32_t candidate : {centre - 1, centre + 1}) {
        if (candidate < kCoord24Min || candidate > kCoord24Max) continue;
        const double distance = std::fabs(reading(candidate) - degrees);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return Coord24{best};
}

}  // namespace

void write_coord24(std::uint8_t* p, Coord24 c) {
    const auto bits = static_cast<std::uint32_t>(c.value);
    put_le_u16(p, static_cast<std::uint16_t>(bits));
    put_s8(p + 2, static_cast<std::int8_t>(static_cast<std::uint8_t>(bits >> 16)));
}

Coord24 longitude_coord24(double degrees) {
    return nearest(degrees, degrees / 180.0 * kCoord24HalfTurn,
                   [](std::int32_t v) { return longitude_degrees(Coord24{v}); });
}

Coord24 latitude_coord24(double degrees) {
    return nearest(degrees, degrees / kLatitudeFactor / 180.0 * kCoord24HalfTurn,
                   [](std::int32_t v) { return latitude_degrees(Coord24{v}); });
}

}  // namespace world
