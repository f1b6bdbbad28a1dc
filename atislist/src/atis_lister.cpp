#include "atislist/atis_lister.hpp"

#include "atislist/text_listings.hpp"
#include "world/atis_section_walker.hpp"
#include "world/placement_section_walker.hpp"

namespace atislist {

namespace {

// A code a section does not hold, the end of the file included, ends the
// program with status 2: the placement section names the code, the ATIS
// section fails silently. A record cut short by the end of the file ends
// its section as a normal end.
int section_status(const world::SectionEnd& end) {
    switch (end.kind) {
        case world::SectionEndKind::unexpected_code:
            return 2;
        case world::SectionEndKind::stopped:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int list_atis(world::WorldFile& file, print::Output& out) {
    const world::WorldHeader& header = file.header();
    world::WorldStream& stream = file.stream();

    if (world::section_present(header.placement_section_offset)) {
        PlacementListing placements(file.path(), out);
        const world::SectionEnd end = world::walk_placement_section(stream, header, placements);
        if (end.kind == world::SectionEndKind::unexpected_code) {
            out.print<"unknown Rec Type %x\n">(world::code_as_hex16(end.code));
        }
        if (const int status = section_status(end); status != 0) return status;
    }
    if (world::section_present(header.atis_section_offset)) {
        AtisListing broadcasts(file.path(), out);
        if (const int status = section_status(world::walk_atis_section(stream, header, broadcasts)); status != 0) {
            return status;
        }
    }
    return 0;
}

}  // namespace atislist
