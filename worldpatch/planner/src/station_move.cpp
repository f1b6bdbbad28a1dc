#include "planner/station_move.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace worldpatch {

std::optional<double> moved_nm(const records::ExportRecord& before, const records::ExportRecord& after) {
    if (!before.latitude_deg || !before.longitude_deg || !after.latitude_deg || !after.longitude_deg) return std::nullopt;
    if (*before.latitude_deg == *after.latitude_deg && *before.longitude_deg == *after.longitude_deg) {
        return std::nullopt;
    }
    // The haversine form, as worldcheck's: exact for short moves, and across
    // 180 degrees and over the poles alike.
    constexpr double kRadians = std::numbers::pi / 180.0;
    const double lat_a = *before.latitude_deg * kRadians;
    const double lat_b = *after.latitude_deg * kRadians;
    const double sin_lat = std::sin((lat_b - lat_a) / 2);
    const double sin_lon = std::sin((*after.longitude_deg - *before.longitude_deg) * kRadians / 2);
    const double h = sin_lat * sin_lat + std::cos(lat_a) * std::cos(lat_b) * sin_lon * sin_lon;
    return 2 * kEarthRadiusNm * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

std::string moved_note(double nm) {
    char digits[48];
    const auto end = std::to_chars(digits, digits + sizeof digits, nm, std::chars_format::fixed, 1);
    const std::string plain(digits, end.ptr);
    // Thousands apart by commas, as worlddiff writes its counts.
    const std::size_t point = plain.find('.');
    std::string grouped;
    for (std::size_t i = 0; i < point; ++i) {
        if (i != 0 && (point - i) % 3 == 0) grouped += ',';
        grouped += plain[i];
    }
    return " (moved " + grouped + plain.substr(point) + " NM)";
}

}  // namespace worldpatch
