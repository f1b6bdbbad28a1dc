#include "encoders/field_encoders.hpp"

#include <cmath>

#include "records/record_values.hpp"
#include "world/coord24.hpp"

namespace worldpatch {

namespace {

constexpr std::int32_t kCoordMin = -8388608;  // -2^23
constexpr std::int32_t kCoordMax = 8388607;

// The value in [kCoordMin, kCoordMax] whose reading is nearest to degrees.
// The first guess comes from the inverse conversion in floating point; its
// neighbours are tried too, as the guess can be one off where the value
// lies half-way between two steps.
template <class Reading>
std::int32_t nearest_coord(double degrees, double guess, Reading reading) {
    auto clamp = [](double v) {
        return v < kCoordMin ? kCoordMin : v > kCoordMax ? kCoordMax : static_cast<std::int32_t>(v);
    };
    const std::int32_t centre = clamp(std::nearbyint(guess));
    std::int32_t best = centre;
    double best_distance = std::fabs(reading(centre) - degrees);
    for (const std::int32_t candidate : {centre - 1, centre + 1}) {
        if (candidate < kCoordMin || candidate > kCoordMax) continue;
        const double distance = std::fabs(reading(candidate) - degrees);
        if (distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

// Two BCD digits of 0 to 99.
std::uint8_t bcd2(unsigned value) { return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10)); }

}  // namespace

Encoded<std::int32_t> longitude_value(double degrees) {
    if (!(degrees >= -180.0 && degrees <= 180.0)) return Encoded<std::int32_t>::refused("a longitude is -180 to 180");
    return {nearest_coord(degrees, degrees / 180.0 * 8388608.0,
                          [](std::int32_t v) { return world::longitude_degrees(world::Coord24{v}); })};
}

Encoded<std::int32_t> latitude_value(double degrees) {
    auto reading = [](std::int32_t v) { return world::latitude_degrees(world::Coord24{v}); };
    if (!(degrees >= reading(kCoordMin) && degrees <= reading(kCoordMax))) {
        return Encoded<std::int32_t>::refused("a latitude the coordinate holds is -150.968736 to 150.968718");
    }
    return {nearest_coord(degrees, degrees / 0.8387152 / 180.0 * 8388608.0, reading)};
}

Encoded<std::uint16_t> elevation_metres(double metres) {
    if (metres != std::trunc(metres)) return Encoded<std::uint16_t>::refused("an elevation is whole metres");
    if (!(metres >= 0 && metres <= 65535)) return Encoded<std::uint16_t>::refused("an elevation is 0 to 65535 m");
    return {static_cast<std::uint16_t>(metres)};
}

Encoded<std::uint16_t> elevation_metres_from_feet(double feet) {
    if (feet != std::trunc(feet)) return Encoded<std::uint16_t>::refused("an elevation in feet is whole feet");
    const double metres = std::nearbyint(feet * 0.3048);
    if (!(metres >= 0 && metres <= 65535)) {
        return Encoded<std::uint16_t>::refused("an elevation is 0 to 65535 m (0 to 215000 ft)");
    }
    return {static_cast<std::uint16_t>(metres)};
}

Encoded<std::uint16_t> stored_course(double degrees, std::uint16_t correction) {
    if (!(degrees >= 0.0 && degrees < 360.0)) return Encoded<std::uint16_t>::refused("a course is 0 to under 360 degrees");
    // A sum of 65536 units is a full turn: it reads back as 0.
    const double units = std::nearbyint(degrees / 360.0 * 65536.0);
    auto sum = static_cast<std::uint32_t>(units) & 0xFFFFu;
    // The guess can be one off half-way between two steps; the reading of
    // each neighbour decides.
    auto distance = [&](std::uint32_t s) {
        return std::fabs(worldexport::course_degrees(static_cast<std::uint16_t>(s), 0) - degrees);
    };
    for (const std::uint32_t candidate : {(sum + 0xFFFFu) & 0xFFFFu, (sum + 1u) & 0xFFFFu}) {
        if (distance(candidate) < distance(sum)) sum = candidate;
    }
    return {static_cast<std::uint16_t>(sum - correction)};
}

Encoded<NdbFrequencyDigits> ndb_frequency(double khz) {
    if (!(khz >= 0.0 && khz <= 9999.9)) return Encoded<NdbFrequencyDigits>::refused("an NDB frequency is 0 to 9999.9 kHz");
    const auto tenths = static_cast<unsigned>(std::nearbyint(khz * 10.0));
    NdbFrequencyDigits digits{};
    const unsigned whole = tenths / 10;
    digits.khz_bcd = static_cast<std::uint16_t>((bcd2(whole / 100) << 8) | bcd2(whole % 100));
    digits.tenths = static_cast<std::uint8_t>(tenths % 10);
    // Exactly what the export reads back, or the value lies between tenths.
    if (worldexport::ndb_frequency_khz(digits.khz_bcd, digits.tenths) != khz) {
        return Encoded<NdbFrequencyDigits>::refused("an NDB frequency is whole tenths of a kHz");
    }
    return {digits};
}

Encoded<AtisFrequencyDigits> atis_frequency(double khz) {
    if (!(khz >= 100000.0 && khz <= 199990.0)) {
        return Encoded<AtisFrequencyDigits>::refused("an ATIS frequency is 100000 to 199990 kHz");
    }
    const auto steps = static_cast<unsigned>(std::nearbyint((khz - 100000.0) / 10.0));
    const AtisFrequencyDigits digits{bcd2(steps / 100), bcd2(steps % 100)};
    if (worldexport::atis_frequency_khz(digits.units_bcd, digits.hundredths_bcd) != khz) {
        return Encoded<AtisFrequencyDigits>::refused("an ATIS frequency is whole steps of 10 kHz");
    }
    return {digits};
}

}  // namespace worldpatch
