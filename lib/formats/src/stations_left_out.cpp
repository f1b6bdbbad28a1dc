#include "formats/stations_left_out.hpp"

#include <charconv>

namespace formats {

void report_stations_left_out(std::FILE* err, std::uint64_t stations) {
    if (stations == 0) return;
    // The count through to_chars rather than a printf length modifier that
    // not every C library reads the same way.
    char digits[24]{};
    std::to_chars(digits, digits + sizeof digits - 1, stations);
    std::fprintf(err, "worldexport: %s %s left out: no position on the globe\n", digits,
                 stations == 1 ? "station" : "stations");
}

}  // namespace formats
