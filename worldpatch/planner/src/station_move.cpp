#include "planner/station_move.hpp"

#include <charconv>

#include "sphere/sphere.hpp"

namespace worldpatch {

std::optional<double> moved_nm(const records::ExportRecord& before, const records::ExportRecord& after) {
    if (!before.latitude_deg || !before.longitude_deg || !after.latitude_deg || !after.longitude_deg) return std::nullopt;
    if (*before.latitude_deg == *after.latitude_deg && *before.longitude_deg == *after.longitude_deg) {
        return std::nullopt;
    }
    return sphere::distance_nm(*before.latitude_deg, *before.longitude_deg, *after.latitude_deg,
                               *after.longitude_deg);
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
