// How the walk of a section ended. The walkers only report it; what an end
// means (a quiet end, a message, an exit status, a line on standard error)
// is up to the program that walked the section.
#pragma once

#include <cstdint>

#include "world/record_code.hpp"

namespace world {

enum class SectionEndKind {
    // The section's own end: the VOR channel passed vor_last_channel, the
    // NDB position reached ndb_section_end, or two consecutive filler bytes
    // closed a placement or ATIS section.
    finished,
    // VOR only: the read of a code met the end of the file. The VOR section
    // has no end marker of its own, so this is how a last run can end.
    end_of_file,
    // A record (or the VOR channel table) was cut short by the end of the
    // file; its bytes were handed on as far as they were read. position is
    // where the record's code byte (or the table) starts.
    cut_short,
    // A code the section does not hold, or the end of the file where a code
    // was due (code is then kEndOfFile). position is the stream position
    // after the read: just past the code byte, or where the read was tried.
    unexpected_code,
    // The consumer asked to stop, because its output can no longer be
    // written; the rest of the section was not read.
    stopped,
};

// What the end of the file cut short: a record, or the VOR section's
// channel table, which comes before its first record.
enum class CutPart { record, channel_table };

struct SectionEnd {
    SectionEndKind kind = SectionEndKind::finished;
    RecordCode code = kEndOfFile;  // for unexpected_code
    std::uint64_t position = 0;
    CutPart cut = CutPart::record;  // for cut_short
    // For unexpected_code: where the code byte stands, or where the read of
    // the code was tried at the end of the file.
    std::uint64_t code_offset = 0;
};

}  // namespace world
