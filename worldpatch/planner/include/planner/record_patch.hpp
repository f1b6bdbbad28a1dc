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
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "edits/edit_row.hpp"
#include "planner/field_value.hpp"
#include "planner/held_record.hpp"
#include "planner/refusal_list.hpp"
#include "planner/rounded_values.hpp"

namespace worldpatch {

struct GivenValue {
    FieldValue value;
    std::size_t line = 0;  // where the edits file gives it
};

struct GivenField {
    std::size_t field;  // its place in the export's table
    GivenValue given;
};

struct RecordEdits {
    std::size_t line = 0;  // of the first row naming the record
    // In the order of the table, each at most once; never file, offset,
    // kind or digest, and only values given (no empty CSV field, no null). A
    // record has a few fields: a sorted vector holds them in less room than
    // a map.
    std::vector<GivenField> fields;

    const GivenValue* find(std::size_t field) const;
    // A field not given before, into its place.
    void add(std::size_t field, GivenValue given);
};

// Writes the edits into bytes and returns the record as the patched bytes
// will read back, or nothing after adding refusals. A value other than the
// record's that is stored as the record holds it already goes into rounded.
std::optional<HeldRecord> patch_record(std::span<std::uint8_t> bytes, const HeldRecord& record,
                                       const RecordEdits& edits, RefusalList& refusals, RoundedValues& rounded);

}  // namespace worldpatch
