#include "encoders/field_encoders.hpp"

#include <cmath>

#include "records/record_values.hpp"
#include "world/bcd.hpp"
#include "world/coord24.hpp"
#include "world/units.hpp"

namespace worldpatch {

Encoded<std::int32_t> longitude_value(double degrees) {
    if (!(degrees >= -180.0 && degrees <= 180.0)) return Encoded<std::int32_t>::refused("a longitude is -180 to 180");
    return {world::longitude_coord24(degrees).value};
}

Encoded<std::int32_t> latitude_value(double degrees) {
    const double south = world::latitude_degrees(world::Coord24{world::kCoord24Min});
    const double north = world::latitude_degrees(world::Coord24{world::kCoord24Max});
    if (!(degrees >= south && degrees <= north)) {
        return Encoded<std::int32_t>::refused("a latitude the coordinate holds is -150.968736 to 150.968718");
    }
    std::int32_t value = world::latitude_coord24(degrees).value;
    // The value nearest to 90 reads back a hair past it (90.0000001), where
    // no place on the globe lies and the readers leave the station out: a
    // latitude within the poles keeps within them, one step nearer the
    // equator if it must.
    if (std::fabs(degrees) <= 90.0) {
        while (std::fabs(world::latitude_degrees(world::Coord24{value})) > 90.0) value += value > 0 ? -1 : 1;
    }
    return {value};
}

Encoded<std::uint16_t> elevation_metres(double metres) {
    // NaN is refused here, as it equals nothing; infinity equals its own truncation and is left to
    // the range test.
    if (metres != std::trunc(metres)) return Encoded<std::uint16_t>::refused("an elevation is whole metres");
    if (!(metres >= 0 && metres <= 65535)) return Encoded<std::uint16_t>::refused("an elevation is 0 to 65535 m");
    return {static_cast<std::uint16_t>(metres)};
}

Encoded<std::uint16_t> elevation_metres_from_feet(double feet) {
    if (feet != std::trunc(feet)) return Encoded<std::uint16_t>::refused("an elevation in feet is whole feet");
    // Rounding comes before the range test, so the limits apply to the metres stored: 1000 ft is
    // 304.8 m and is stored as 305.
    const double metres = std::nearbyint(feet * world::kMetresPerFoot);
    if (!(metres >= 0 && metres <= 65535)) {
        return Encoded<std::uint16_t>::refused("an elevation is 0 to 65535 m (0 to 215000 ft)");
    }
    return {static_cast<std::uint16_t>(metres)};
}

Encoded<std::uint16_t> stored_course(double degrees, std::uint16_t correction) {
    if (!(degrees >= 0.0 && degrees < 360.0)) return Encoded<std::uint16_t>::refused("a course is 0 to under 360 degrees");
    // A sum of 65536 units is a full turn: it reads back as 0.
    const double units = std::nearbyint(degrees / 360.0 * world::kAngleUnitsPerTurn);
    auto sum = static_cast<std::uint32_t>(units) & 0xFFFFu;
    // The guess can be one off half-way between two steps; the reading of
    // each neighbour decides.
    auto distance = [&](std::uint32_t s) {
        return std::fabs(records::course_degrees(static_cast<std::uint16_t>(s), 0) - degrees);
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
    digits.khz_bcd = static_cast<std::uint16_t>(world::bcd_digits(whole, 4));
    digits.tenths = static_cast<std::uint8_t>(tenths % 10);
    // Exactly what the export reads back, or the value lies between tenths.
    if (records::ndb_frequency_khz(digits.khz_bcd, digits.tenths) != khz) {
        return Encoded<NdbFrequencyDigits>::refused("an NDB frequency is whole tenths of a kHz");
    }
    return {digits};
}

Encoded<AtisFrequencyDigits> atis_frequency(double khz) {
    if (!(khz >= 100000.0 && khz <= 199990.0)) {
        return Encoded<AtisFrequencyDigits>::refused("an ATIS frequency is 100000 to 199990 kHz");
    }
    const auto steps = static_cast<unsigned>(std::nearbyint((khz - 100000.0) / 10.0));
    const AtisFrequencyDigits digits{static_cast<std::uint8_t>(world::bcd_digits(steps / 100, 2)),
                                     static_cast<std::uint8_t>(world::bcd_digits(steps % 100, 2))};
    if (records::atis_frequency_khz(digits.units_bcd, digits.hundredths_bcd) != khz) {
        return Encoded<AtisFrequencyDigits>::refused("an ATIS frequency is whole steps of 10 kHz");
    }
    return {digits};
}

}  // namespace worldpatch
