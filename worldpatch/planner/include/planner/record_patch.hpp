// The edits of one record, merged from the rows that name it, and their
// encoding into the record's bytes.
//
// The places of the fields are those of the record layouts
// (world/records.hpp), counted from the byte after the record's code: a VOR
// is a code 4 or a code 5 (with a course) record, told apart by its code
// byte. Each value equal to the record's own (in the export's terms) is
// left alone, bytes and all; so is one whose encoding reads back as the
// record's value already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "edits/edit_row.hpp"
#include "planner/field_value.hpp"
#include "planner/held_record.hpp"

namespace worldpatch {

struct GivenValue {
    FieldValue value;
    std::size_t line = 0;  // where the edits file gives it
};

struct RecordEdits {
    std::size_t line = 0;  // of the first row naming the record
    // By field name (views of the export table's names); never file,
    // offset or kind, and only values given (no empty CSV field, no null).
    std::map<std::string_view, GivenValue> fields;
};

// Writes the edits into bytes and returns the record as the patched bytes
// will read back, or nothing after adding refusals.
std::optional<HeldRecord> patch_record(std::span<std::uint8_t> bytes, const HeldRecord& record,
                                       const RecordEdits& edits, std::vector<EditsRefusal>& refusals);

}  // namespace worldpatch
