// The rows of an edits file, as read and before anything is checked against
// the world: each row is the line it starts on and its cells, one for each
// column or key the row gives, in the order given.
//
// A cell's value keeps the form the file gave it, since what a value means
// depends on the field it is for: an empty CSV field is an empty name but
// an absent number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace worldpatch {

enum class CellForm {
    csv,     // a CSV field: text; empty, it gives no value
    csv_quoted,  // a CSV field in quotes: text; "" is the empty text
    string,  // a JSON string
    number,  // a JSON number; text holds it as written
    null,    // a JSON null
};

struct EditCell {
    // The column's field: its place in the export's table
    // (records/export_fields.hpp), looked up once, from the header or the
    // key, and used by its place from then on.
    std::size_t field = 0;
    CellForm form = CellForm::csv;
    // A CSV field of a file separated by ';': a comma in a number is its
    // decimal point, as a spreadsheet in such a locale writes it.
    bool decimal_comma = false;
    std::string text;  // valid UTF-8
};

struct EditRow {
    std::size_t line = 0;  // 1 for the first line of the file
    std::vector<EditCell> cells;
};

// Why a line of the edits file was refused.
struct EditsRefusal {
    std::size_t line = 0;
    std::string reason;
};

}  // namespace worldpatch
