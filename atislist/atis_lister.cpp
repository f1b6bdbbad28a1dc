#include "atislist/atis_lister.hpp"

#include "atislist/record_handlers.hpp"

namespace atislist {

namespace {

enum class Section { placement, atis };

// Both sections end at two consecutive filler bytes, which need not follow
// the last record directly; a single filler between records ends nothing.
// A code read at the end of the file is not an end but an unknown code; the
// placement section names it, the ATIS section fails silently.
int run_section(world::WorldStream& stream, Section section, RecordHandlers& handlers, world::Output& out) {
    world::RecordCode previous = world::kEndOfFile;
    world::RecordCode current = world::kEndOfFile;
    while (!stream.eof() && !(previous == world::code::filler && current == world::code::filler)) {
        previous = current;
        current = stream.read_code();
        if (current == world::code::filler) continue;
        if (section == Section::placement) {
            if (current == world::code::skip) {
                handlers.skip_record();
            } else if (current == world::code::placement) {
                handlers.placement_record();
            } else {
                out.print<"unknown Rec Type %x\n">(world::code_as_hex16(current));
                return 2;
            }
        } else {
            if (current == world::code::atis) {
                handlers.atis_record();
            } else if (current == world::code::brk) {
                handlers.break_record();
            } else {
                return 2;
            }
        }
    }
    return 0;
}

}  // namespace

int list_atis(world::WorldFile& file, world::Output& out) {
    const world::WorldHeader& header = file.header();
    world::WorldStream& stream = file.stream();
    RecordHandlers handlers(stream, file.path(), out);

    // Each seek clears the end-of-file indicator, so a placement section that
    // ran into the end of the file does not stop the ATIS section.
    if (world::section_present(header.placement_section_offset)) {
        stream.seek(header.placement_section_offset);
        if (const int status = run_section(stream, Section::placement, handlers, out); status != 0) return status;
    }
    if (world::section_present(header.atis_section_offset)) {
        stream.seek(header.atis_section_offset);
        if (const int status = run_section(stream, Section::atis, handlers, out); status != 0) return status;
    }
    return 0;
}

}  // namespace atislist
