// The first four columns every station line of navlist starts with:
// identifier, name, latitude and longitude in degrees.
#pragma once

#include <string_view>

#include "print/output.hpp"
#include "world/coord24.hpp"
#include "world/record_layouts.hpp"

namespace navlist {

inline void print_station_columns(print::Output& out, std::string_view identifier, std::string_view name,
                                  world::Coord24 latitude, world::Coord24 longitude) {
    out.print<"%5s,">(identifier);
    out.print<"%24s,">(name);
    out.print<"%6.1f,">(world::latitude_degrees(latitude));
    out.print<"%6.1f,">(world::longitude_degrees(longitude));
}

}  // namespace navlist
