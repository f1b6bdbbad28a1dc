// Reads an edits file in either of the forms worldexport writes: JSON Lines
// when its first byte that is not a blank, tab, CR or LF (after a UTF-8 byte
// order mark, which spreadsheets put first) is '{', and CSV with a header
// line otherwise.
//
// Columns and keys must be field names of the export's table
// (records/export_fields.hpp), each at most once in a row or header; every
// text must be valid UTF-8. Nothing here knows what a field means.
#pragma once

#include <string_view>

#include "edits/edit_row.hpp"

namespace worldpatch {

EditsFile read_edits(std::string_view bytes);

// The two forms alone; bytes start after any byte order mark.
EditsFile read_csv_edits(std::string_view bytes);
EditsFile read_jsonl_edits(std::string_view bytes);

// The export's column of that name, as the table holds it (a view that
// lives as long as the program), or an empty view.
std::string_view export_column(std::string_view name);

}  // namespace worldpatch
