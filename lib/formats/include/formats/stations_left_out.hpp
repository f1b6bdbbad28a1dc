// The one line on standard error about the stations that a format with
// positions only (GPX, KML) left out, their position off the globe; nothing
// when there were none.
#pragma once

#include <cstdint>
#include <cstdio>

namespace formats {

void report_stations_left_out(std::FILE* err, std::uint64_t stations);

}  // namespace formats
