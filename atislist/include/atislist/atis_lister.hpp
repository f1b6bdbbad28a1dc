#pragma once

#include "print/output.hpp"
#include "world/world_file.hpp"

namespace atislist {

inline constexpr const char* kDefaultPath = "WORLD4.SCX";

// Lists the placement section and then the ATIS section of an open world
// file. Returns the exit status: 0, or 2 for a code a section does not hold.
int list_atis(world::WorldFile& file, print::Output& out);

}  // namespace atislist
