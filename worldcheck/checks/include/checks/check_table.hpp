// The checks worldcheck makes, each with its stable name, its severity and
// the distance it measures over, if any: the one table that the command
// line, the output, --list-checks and the manual's table of checks (which
// a test holds to --list-checks) all read. A new check is a line here and
// its test in the finder.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace worldcheck {

enum class Severity { error, warning, info };

std::string_view severity_name(Severity severity);

// In the order of their names, so that sorting findings of one record by
// their check sorts them by name.
enum class Check {
    at_sea,
    atis_band,
    bad_frequency,
    blank_text,
    control_bytes,
    ndb_band,
    ndb_duplicate_ident,
    ndb_same_frequency,
    off_globe,
    same_site,
    unlisted_elevation,
    vor_duplicate_ident,
    vor_ils_channel,
    vor_same_frequency,
};

// The distances a check can measure over; each has an option of its own.
enum class Range { vor_frequency, ndb_frequency, vor_ident, ndb_ident, same_site, sea, none };

struct CheckInfo {
    Check check;
    std::string_view name;
    Severity severity;
    Range range;
    std::string_view finding;  // what it finds, in one line
};

inline constexpr std::array kChecks{
    CheckInfo{Check::at_sea, "at-sea", Severity::info, Range::sea, "a station more than the distance from land"},
    CheckInfo{Check::atis_band, "atis-band", Severity::warning, Range::none,
              "an ATIS outside 108.000 to 136.975 MHz"},
    CheckInfo{Check::bad_frequency, "bad-frequency", Severity::error, Range::none,
              "a station or ATIS with no frequency (a BCD digit above 9, a VOR beyond channel 199)"},
    CheckInfo{Check::blank_text, "blank-text", Severity::warning, Range::none,
              "an empty ident or name of a station, or an empty placement or ATIS text"},
    CheckInfo{Check::control_bytes, "control-bytes", Severity::warning, Range::none,
              "a byte below 0x20 or 0x7F in an ident, name or text"},
    CheckInfo{Check::ndb_band, "ndb-band", Severity::warning, Range::none, "an NDB below 190 or above 1750 kHz"},
    CheckInfo{Check::ndb_duplicate_ident, "ndb-duplicate-ident", Severity::warning, Range::ndb_ident,
              "two NDBs with one ident within the distance"},
    CheckInfo{Check::ndb_same_frequency, "ndb-same-frequency", Severity::warning, Range::ndb_frequency,
              "two NDBs on one frequency within the distance whose names differ"},
    CheckInfo{Check::off_globe, "off-globe", Severity::error, Range::none,
              "latitude beyond 90 or longitude beyond 180 degrees"},
    CheckInfo{Check::same_site, "same-site", Severity::error, Range::same_site,
              "two stations of one kind on one frequency within the distance"},
    CheckInfo{Check::unlisted_elevation, "unlisted-elevation", Severity::warning, Range::none,
              "an elevation the listing shows as 0 (9999 m and above for a VOR, 8000 m for an NDB)"},
    CheckInfo{Check::vor_duplicate_ident, "vor-duplicate-ident", Severity::warning, Range::vor_ident,
              "two VORs with one ident within the distance"},
    CheckInfo{Check::vor_ils_channel, "vor-ils-channel", Severity::warning, Range::none,
              "a VOR below 112.00 MHz on an odd tenth, a channel of ILS localisers"},
    CheckInfo{Check::vor_same_frequency, "vor-same-frequency", Severity::error, Range::vor_frequency,
              "two VORs on one channel within the distance"},
};

inline constexpr std::size_t kCheckCount = kChecks.size();

inline const CheckInfo& check_info(Check check) { return kChecks[static_cast<std::size_t>(check)]; }

std::optional<Check> check_named(std::string_view name);

struct RangeInfo {
    Range range;
    std::string_view option;  // the option that sets it
    double default_nm;
};

inline constexpr std::array kRanges{
    RangeInfo{Range::vor_frequency, "--vor-frequency-range", 50},
    RangeInfo{Range::ndb_frequency, "--ndb-frequency-range", 15},
    RangeInfo{Range::vor_ident, "--vor-ident-range", 600},
    RangeInfo{Range::ndb_ident, "--ndb-ident-range", 50},
    RangeInfo{Range::same_site, "--same-site-range", 0.1},
    RangeInfo{Range::sea, "--sea-range", 5},
};

inline constexpr std::size_t kRangeCount = kRanges.size();

inline const RangeInfo& range_info(Range range) { return kRanges[static_cast<std::size_t>(range)]; }

}  // namespace worldcheck
