/*
 * Each handler starts just after the record code, reads a fixed head and takes the record's length
 * from it. The tail buffer is shared, so its text must be printed before the next record is read.
 */
#include "atislist/record_handlers.hpp"

namespace atislist {

using world::AtisRecord;
using world::PlacementRecord;
using world::SkipRecord;

void RecordHandlers::skip_record() {
    stream_.read(skip_head_);
    // The 1 counts the code already read; a length below the sum reads no tail.
    tail_.read(stream_, world::record_length<SkipRecord>(skip_head_), 1 + SkipRecord::head_size);
}

void RecordHandlers::placement_record() {
    placements_.start_line();
    stream_.read(placement_head_);
    tail_.read(stream_, world::record_length<PlacementRecord>(placement_head_), 1 + PlacementRecord::head_size);
    // Placement texts are printed byte for byte, high bytes included.
    out_.print<"%s\n">(tail_.text());
}

void RecordHandlers::atis_record() {
    broadcasts_.start_line();
    stream_.read(atis_head_);
    tail_.read(stream_, world::record_length<AtisRecord>(atis_head_), 1 + AtisRecord::head_size);
    // Bytes above 0x7F become zero, so %s stops at the first: 41 C3 42 prints A.
    tail_.cut_at_high_bytes();
    // BCD bytes printed in hexadecimal read as the frequency's digits.
    out_.print<"ATIS 1%02x.%02x %s">(static_cast<unsigned>(atis_head_[AtisRecord::frequency_units_at]),
               static_cast<unsigned>(atis_head_[AtisRecord::frequency_hundredths_at]), tail_.text());
    out_.print<"\n">();
}

// Read only to move past the body, whose bytes would otherwise be taken for codes.
void RecordHandlers::break_record() { stream_.read(break_body_); }

}  // namespace atislist
