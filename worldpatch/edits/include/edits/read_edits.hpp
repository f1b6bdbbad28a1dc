// Reads an edits file in either of the forms worldexport writes, a row at a
// time: JSON Lines when its first byte that is not a blank, tab, CR or LF
// (after a UTF-8 byte order mark, which spreadsheets put first) is '{', and
// CSV with a header line otherwise. Only the row being read is held, so that
// the rows of an edits file as large as a world's whole export can be
// checked as they come.
//
// Columns and keys must be field names of the export's table
// (records/export_fields.hpp), each at most once in a row or header; every
// text must be valid UTF-8. Nothing here knows what a field means.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "edits/edit_row.hpp"
#include "edits/edits_input.hpp"

namespace worldpatch {

class EditRows {
public:
    enum class Next {
        row,      // the next row is in row
        refusal,  // a line that cannot be read as a row, in refusal
        end,      // no more rows
    };

    virtual ~EditRows() = default;
    // The next row or refusal, in the order of their lines. A CSV file's
    // reading ends at its first refusal; JSON Lines go on with the next line.
    virtual Next next(EditRow& row, EditsRefusal& refusal) = 0;
};

// Tells the form by looking ahead in input, which must outlive the rows.
std::unique_ptr<EditRows> edit_rows(EditsInput& input);

// The two forms alone; input starts after any byte order mark.
std::unique_ptr<EditRows> csv_edit_rows(EditsInput& input);
std::unique_ptr<EditRows> jsonl_edit_rows(EditsInput& input);

// The place in the export's table of the column of that name, or
// records::kExportFieldCount.
std::size_t export_column(std::string_view name);

}  // namespace worldpatch
