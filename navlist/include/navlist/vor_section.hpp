#pragma once

#include "print/output.hpp"
#include "world/world_file.hpp"

namespace navlist {

// Lists the VOR section at the header's vor_section_offset. Returns 0 when
// the section ended, 2 after "unknown Rec Type" for a code the section does
// not hold, or 1 when the output could no longer be written.
int list_vor_section(world::WorldFile& file, print::Output& out);

}  // namespace navlist
