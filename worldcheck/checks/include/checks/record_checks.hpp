// The checks of one record by itself: a station's position, frequency,
// elevation and texts; a placement or ATIS record's frequency and text.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "checks/check_options.hpp"
#include "checks/check_table.hpp"
#include "checks/station_store.hpp"

namespace worldcheck {

using CheckSet = std::array<bool, kCheckCount>;

// The elevation from which the listing shows 0 instead: 9999 m for a VOR,
// 8000 m for an NDB.
std::uint16_t unlisted_elevation_m(records::RecordKind kind);

// Whether a text is empty once blanks are removed at either end.
bool blank(std::string_view text);
// Whether a text holds a byte below 0x20 or the byte 0x7F.
bool has_control_byte(std::string_view text);
// Whether a station takes part in the checks of distance and frequency: on
// the globe and with a frequency.
bool in_pair_checks(const Station& s);

// The checks of the station by itself that find something (those of
// options that are on).
CheckSet station_findings(const Station& s, std::string_view ident, std::string_view name,
                          const CheckOptions& options);
CheckSet text_findings(records::RecordKind kind, std::optional<double> frequency_khz, std::string_view text,
                       const CheckOptions& options);

}  // namespace worldcheck
