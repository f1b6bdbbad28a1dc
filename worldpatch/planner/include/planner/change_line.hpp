// The lines that tell what a patch changes, one for each field whose value
// as the export gives it differs between the record as read and the record
// as the patched bytes read back:
//   353 vor name: "ALDERMOOR" -> "ALDERMORE"
//   3325 ndb frequency_khz: 1367.7 -> 1376.5
//   1123 vor latitude_deg: 8.795 -> -8.795 (moved 1,054.3 NM)
// the offset and kind naming the record, texts as JSON strings (decoded
// from code page 437, control characters escaped), numbers as the export
// writes them, null for no value. The last line of a position that
// changed says how far the station moved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "planner/held_record.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace worldpatch {

struct ChangeLine {
    RecordKey key;
    std::string_view field;  // a name of the export's table
    std::string before;
    std::string after;
    std::string moved;  // " (moved 1,054.3 NM)", or empty
};

// Adds a line for each field that differs between the two.
void add_change_lines(const records::ExportRecord& before, const records::ExportRecord& after,
                      std::vector<ChangeLine>& lines);

void print_change_line(print::Output& out, const ChangeLine& line);

}  // namespace worldpatch
