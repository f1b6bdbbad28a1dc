#include "formats/stations_left_out.hpp"

#include <charconv>
#include <string>

namespace formats {

namespace {

// A count through to_chars rather than a printf length modifier that not
// every C library reads the same way.
std::string decimal(std::uint64_t value) {
    char digits[24]{};
    std::to_chars(digits, digits + sizeof digits - 1, value);
    return digits;
}

}  // namespace

void report_stations_left_out(std::FILE* err, std::uint64_t stations) {
    if (stations == 0) return;
    std::fprintf(err, "worldexport: %s %s left out: no position on the globe\n", decimal(stations).c_str(),
                 stations == 1 ? "station" : "stations");
}

void report_texts_left_out(std::FILE* err, const TextsLeftOut& texts) {
    if (texts.placement == 0 && texts.atis == 0) return;
    std::string counts;
    if (texts.placement > 0) counts = decimal(texts.placement) + " placement";
    if (texts.placement > 0 && texts.atis > 0) counts += " and ";
    if (texts.atis > 0) counts += decimal(texts.atis) + " ATIS";
    const bool one = texts.placement + texts.atis == 1;
    std::fprintf(err, "worldexport: %s %s left out: a text has no position\n", counts.c_str(),
                 one ? "text" : "texts");
}

}  // namespace formats
