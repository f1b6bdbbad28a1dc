// The second step of a patch: the rows of the edits read one at a time
// against the records of the store. Each row names its record by kind and
// offset, and every cell is read as a value of its field and compared with
// what the record holds. A row that gives every value as the record holds it
// leaves only a mark on the record (the row's line and which fields it
// gave); values that differ are kept for the record. A field given two
// different values by two rows is refused.
//
// A number that differs from the record's only past its 15th significant
// digit, as a spreadsheet saves the export's numbers, is the record's own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "edits/edits_input.hpp"
#include "planner/kept_values.hpp"
#include "planner/record_mark.hpp"
#include "planner/record_patch.hpp"
#include "planner/record_store.hpp"
#include "planner/refusal_list.hpp"
#include "planner/row_origin.hpp"

namespace worldpatch {

// How many refusals a patch keeps whole; the rest are counted.
inline constexpr std::size_t kRefusalsKept = 100;

// What the rows read have said, over one reading of the edits or two.
struct EditsRead {
    explicit EditsRead(std::size_t records) : marks(records) {}

    std::vector<RecordMark> marks;  // by place in the store
    KeptValues kept;  // where the marks of the records edited say
    RefusalList refusals{kRefusalsKept};
    RowOrigins origins;
    // Whether some row named the world patched; the rows of other worlds
    // that a reading set aside.
    bool named_patched = false;
    WorldCounts set_aside;
};

// What a reading does with the rows that name another world than the one
// patched.
enum class OtherWorldRows {
    taken,      // checked by their digests, as every other row
    set_aside,  // counted in set_aside, and nothing else
    only,       // they alone are read; the others were read before
};

struct ReadingRules {
    std::string_view world_path;
    bool any_file;  // rows of another world without digest are taken
    OtherWorldRows other_world_rows;
};

void read_edits(EditsInput& edits, const RecordStore& store, const ReadingRules& rules, EditsRead& read);

// The records that the rows of the edits name, sorted, each once.
std::vector<RecordKey> named_records(EditsInput& edits);

// "vor 1123", naming a record in a message.
std::string record_name(const RecordKey& key);

}  // namespace worldpatch
