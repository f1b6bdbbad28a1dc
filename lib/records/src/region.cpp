/*
 * Reads a box of four comma-separated degrees and tests whether positions fall inside it.
 * parse_region takes the fields from left to right, then checks their count, limits and latitude
 * order; it returns at the first fault with only error set, and sets region once all checks pass.
 * contains relies on south not exceeding north, while west may exceed east.
 */
#include "records/region.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace records {

bool Region::contains(double latitude, double longitude) const {
    // Comparisons with a NaN are false: such a position is in no region.
    if (!(latitude >= south && latitude <= north)) return false;
    // Across the meridian the box is two ranges: with west 170 and east -170, 175 passes the first
    // test and -175 the second.
    if (crosses_antimeridian()) return longitude >= west || longitude <= east;
    return longitude >= west && longitude <= east;
}

namespace {

constexpr std::array<const char*, 4> kNames = {"WEST", "SOUTH", "EAST", "NORTH"};

// The value as given, which a message opens with (an empty one shown as "").
std::string quoted(std::string_view text) { return (text.empty() ? std::string("\"\"") : std::string(text)) + ": "; }

// A number as people write degrees: an optional sign, digits, a point and
// digits, an exponent; nothing before or after it, and finite.
std::optional<double> degrees(std::string_view field) {
    // from_chars accepts no leading plus, so one is dropped here.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty() || field.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end test refuses trailing text, as in 10x; isfinite refuses the inf and nan that
    // from_chars reads.
    if (ec != std::errc{} || end != field.data() + field.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string number_text(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ec == std::errc{} ? result.ptr : buffer);
}

}  // namespace

RegionParse parse_region(std::string_view text) {
    RegionParse parse;
    std::array<double, 4> values{};
    std::size_t count = 0;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view field = rest.substr(0, comma);
        // Tested before the field is parsed, so a fifth field counts as one too many whatever it
        // holds, and kNames[count] stays in range.
        if (count == values.size()) {
            parse.error = quoted(text) + "expected four numbers WEST,SOUTH,EAST,NORTH, found more";
            return parse;
        }
        const auto value = degrees(field);
        if (!value) {
            parse.error = quoted(text) + kNames[count] + " is not a number: \"" + std::string(field) + "\"";
            return parse;
        }
        values[count++] = *value;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (count != values.size()) {
        parse.error = quoted(text) + "expected four numbers WEST,SOUTH,EAST,NORTH, found " + std::to_string(count);
        return parse;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Odd places hold SOUTH and NORTH, limited to 90; even ones hold WEST and EAST, limited to
        // 180.
        const bool latitude = i % 2 == 1;
        const double limit = latitude ? 90.0 : 180.0;
        if (std::fabs(values[i]) > limit) {
            parse.error = quoted(text) + kNames[i] + " " + number_text(values[i]) + " is beyond " +
                          (latitude ? "90 degrees of latitude" : "180 degrees of longitude");
            return parse;
        }
    }
    const Region region{values[0], values[1], values[2], values[3]};
    if (region.south > region.north) {
        parse.error = quoted(text) + "SOUTH " + number_text(region.south) + " is above NORTH " +
                      number_text(region.north);
        return parse;
    }
    parse.region = region;
    return parse;
}

}  // namespace records
