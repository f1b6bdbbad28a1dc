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
    // To a tenth of a mile and without thousands separators, as worlddiff
    // tells a move and worldcheck a distance, so that the three agree.
    char digits[48];
    const auto end = std::to_chars(digits, digits + sizeof digits, nm, std::chars_format::fixed, 1);
    return " (moved " + std::string(digits, end.ptr) + " NM)";
}

}  // namespace worldpatch
