// The loop shared by the placement and ATIS sections. Both end at the first
// two consecutive filler bytes, which need not follow the last record
// directly; a single filler between records ends nothing. A code read at
// the end of the file is not an end but a code the section does not hold.
#pragma once

#include <cstdint>

#include "world/record_code.hpp"
#include "world/section_consumers.hpp"
#include "world/section_end.hpp"
#include "world/world_stream.hpp"

namespace world {

// read_record(code, started) reads and hands on one record of a code the
// section holds and returns true, or returns false for any other code;
// started is the position of the code byte.
template <SectionConsumer Consumer, class RecordReader>
SectionEnd walk_filler_closed_section(WorldStream& stream, std::uint32_t offset, const Consumer& consumer,
                                      RecordReader&& read_record) {
    // Each seek clears the end-of-file indicator, so a section that ran into
    // the end of the file does not stop the next one.
    stream.seek(offset);
    std::uint64_t started = offset;
    RecordCode previous = kEndOfFile;
    RecordCode current = kEndOfFile;
    while (!stream.eof() && !(previous == code::filler && current == code::filler)) {
        if (consumer.stopped()) return {SectionEndKind::stopped, kEndOfFile, stream.tell()};
        previous = current;
        started = stream.tell();
        current = stream.read_code();
        if (current == code::filler) continue;
        if (!read_record(current, started)) {
            return {SectionEndKind::unexpected_code, current, stream.tell(), CutPart::record, started};
        }
    }
    if (stream.eof()) return {SectionEndKind::cut_short, kEndOfFile, started};
    return {SectionEndKind::finished, kEndOfFile, stream.tell()};
}

}  // namespace world
