#pragma once

#include "print/output.hpp"
#include "world/world_file.hpp"

namespace navlist {

// Lists the NDB section, from ndb_section_offset up to ndb_section_end.
// Returns 0 when it ended, or 1 after "Unknown record" for a code it does not
// hold, the end of the file included, or when the output could no longer be
// written.
int list_ndb_section(world::WorldFile& file, print::Output& out);

}  // namespace navlist
