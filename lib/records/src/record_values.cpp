#include "records/record_values.hpp"

#include <cmath>

#include "world/bcd.hpp"
#include "world/channel_table.hpp"
#include "world/units.hpp"

namespace records {

using world::bcd_value;

std::int64_t elevation_feet(std::uint16_t metres) {
    return std::llround(static_cast<double>(metres) / world::kMetresPerFoot);
}

double course_degrees(std::uint16_t course, std::uint16_t correction) {
    const auto turned = static_cast<std::uint16_t>(course + correction);
    // Exact: the product stays below 2^25 and 65536 is a power of two.
    return static_cast<double>(turned) * 360.0 / world::kAngleUnitsPerTurn;
}

std::optional<double> vor_frequency_khz(std::uint32_t channel) {
    if (channel >= world::kChannelCount) return std::nullopt;
    return 108000.0 + 50.0 * channel;
}

std::optional<double> ndb_frequency_khz(std::uint16_t khz_bcd, std::uint8_t tenths_bcd) {
    const auto khz = bcd_value(khz_bcd, 4);
    const auto tenths = bcd_value(tenths_bcd, 1);
    if (!khz || !tenths) return std::nullopt;
    // Tenths counted as an integer first, so that 344.5 is the double
    // nearest to 344.5 and prints as such.
    return static_cast<double>(*khz * 10 + *tenths) / 10.0;
}

std::optional<double> atis_frequency_khz(std::uint8_t units_bcd, std::uint8_t hundredths_bcd) {
    const auto units = bcd_value(units_bcd, 2);
    const auto hundredths = bcd_value(hundredths_bcd, 2);
    if (!units || !hundredths) return std::nullopt;
    return 100000.0 + *units * 1000.0 + *hundredths * 10.0;
}

std::string_view without_trailing_blanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    // Cut rather than replaced, so that an empty text still views the record.
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

}  // namespace records
