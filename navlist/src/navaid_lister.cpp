#include "navlist/navaid_lister.hpp"

#include "navlist/ndb_section.hpp"
#include "navlist/vor_section.hpp"

namespace navlist {

int list_navaids(world::WorldFile& file, print::Output& out) {
    const world::WorldHeader& header = file.header();
    const bool has_vor = world::section_present(header.vor_section_offset);
    const bool has_ndb = world::section_present(header.ndb_section_offset);

    if (has_vor) {
        if (const int status = list_vor_section(file, out); status != 0) return status;
    }
    if (has_ndb) {
        if (const int status = list_ndb_section(file, out); status != 0) return status;
    }
    // Presence is decided by the header alone: a section that lists nothing
    // still gets its page closed.
    if (has_vor || has_ndb) {
        out.print<"%c">(12);
    } else {
        out.print<"No Navaids in this file\n">();
    }
    return 0;
}

}  // namespace navlist
