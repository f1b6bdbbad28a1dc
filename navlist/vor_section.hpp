#pragma once

#include "world/output.hpp"
#include "world/paged_listing.hpp"
#include "world/world_file.hpp"

namespace navlist {

// Lists the VOR section at the header's vor_section_offset. Returns 0 when
// the section ended, or 2 after "unknown Rec Type" for a code the section
// does not hold.
int list_vor_section(world::WorldFile& file, world::PagedListing& listing, world::Output& out);

}  // namespace navlist
