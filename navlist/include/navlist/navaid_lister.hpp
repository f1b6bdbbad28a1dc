#pragma once

#include "print/output.hpp"
#include "world/world_file.hpp"

namespace navlist {

inline constexpr const char* kDefaultPath = "WORLD3.SCX";

// Lists the VOR and then the NDB section of an open world file and closes
// the listing. Returns the exit status: 0, 1 for a code the NDB section does
// not hold, 2 for one the VOR section does not hold.
int list_navaids(world::WorldFile& file, print::Output& out);

}  // namespace navlist
