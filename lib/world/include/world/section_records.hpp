// The records a section walker hands to its consumer: the decoded record,
// where its code byte stands in the file, whether the end of the file cut it
// short, and what the walk knows beyond the record itself (the VOR channel).
// Texts view the walker's buffers and are valid only during the call.
#pragma once

#include <cstdint>
#include <string_view>

#include "world/record_layouts.hpp"

namespace world {

struct RecordPlace {
    std::uint64_t offset = 0;  // file position of the code byte
    // False when the end of the file came inside the record: the bytes it
    // did not supply still hold what the previous record of the kind left.
    bool complete = true;
    // The digest of the record's bytes as read, code byte first (ByteDigest).
    std::uint64_t digest = 0;
};

struct VorStation {
    RecordPlace place;
    std::uint32_t channel;  // may lie past the band when the header says so
    VorRecord record;
};

struct CourseStation {
    RecordPlace place;
    std::uint32_t channel;
    CourseRecord record;
};

struct NdbStation {
    RecordPlace place;
    NdbRecord record;
};

struct PlacementText {
    RecordPlace place;
    std::string_view text;
};

// The frequency bytes are BCD, 1uu.hh MHz; the text is cut at its first
// byte above 0x7F, which ATIS texts cannot hold.
struct AtisBroadcast {
    RecordPlace place;
    std::uint8_t frequency_units_bcd;
    std::uint8_t frequency_hundredths_bcd;
    std::string_view text;
};

}  // namespace world
