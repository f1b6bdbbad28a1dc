// The walk of the NDB section: a plain run of stations between two positions
// of the header, each station carrying its own frequency.
//
// The consumer is an NdbConsumer (section_consumers.hpp).
#pragma once

#include "world/record_code.hpp"
#include "world/record_layouts.hpp"
#include "world/section_consumers.hpp"
#include "world/section_end.hpp"
#include "world/section_records.hpp"
#include "world/world_header.hpp"
#include "world/world_stream.hpp"

namespace world {

template <NdbConsumer Consumer>
SectionEnd walk_ndb_section(WorldStream& stream, const WorldHeader& header, Consumer& consumer) {
    NdbRecord::Bytes ndb_body{};
    BreakRecord::Bytes break_body{};

    // The seek also clears an end of file met in the VOR section.
    stream.seek(header.ndb_section_offset);
    std::uint64_t started = header.ndb_section_offset;
    // Both tests come before each code only: a record that starts before the
    // end position is read whole even when it reaches past it. The position
    // is 64 bits wide; for files under 4 GiB that is the 32-bit comparison
    // the format describes.
    while (!stream.eof() && stream.tell() < header.ndb_section_end) {
        if (consumer.stopped()) return {SectionEndKind::stopped, kEndOfFile, stream.tell()};
        started = stream.tell();
        const RecordCode code = stream.read_code();
        switch (code) {
            case code::filler:
                break;
            case code::station: {
                const bool whole = stream.read(ndb_body) == ndb_body.size();
                consumer.ndb_station(NdbStation{{started, whole, wants_digest<Consumer>() ? stream.record_digest() : 0}, NdbRecord::decode(ndb_body)});
                break;
            }
            case code::brk:
                stream.read(break_body);
                break;
            default:
                // The end of the file included: the section had not ended.
                return {SectionEndKind::unexpected_code, code, stream.tell(), CutPart::record, started};
        }
    }
    if (stream.eof()) return {SectionEndKind::cut_short, kEndOfFile, started};
    return {SectionEndKind::finished, kEndOfFile, stream.tell()};
}

}  // namespace world
