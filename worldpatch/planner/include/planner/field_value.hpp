// A field's value in the terms the export writes it: a number (the double
// the export's text reads back as), a UTF-8 text, or nothing. Edits are
// compared with what the file holds in these terms, so that a value written
// by the export and read back in equals the value it came from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "edits/edit_row.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace worldpatch {

struct FieldValue {
    enum class Kind { absent, number, text };
    Kind kind = Kind::absent;
    double number = 0;
    std::string text;  // UTF-8

    // Numbers by their doubles (so -0 is 0); an empty text is no text, as
    // CSV cannot tell them apart.
    bool operator==(const FieldValue& other) const;
};

// The field of the export's table with that name, or nothing.
std::optional<worldexport::FieldType> field_type(std::string_view name);
// The name as the table holds it, so that a view of it lives as long as
// the program.
std::string_view field_name(std::string_view name);

// A cell read as a value of the field's type. An empty CSV field and a JSON
// null give no value (a spreadsheet's empty cell is one left alone); an
// empty text is "" in quotes, in CSV as in JSON. A JSON string where a
// number is due, or a number where a text is due, is refused (refusal says
// why); a CSV field is whichever the field takes, quoted or not.
std::optional<FieldValue> cell_value(const EditCell& cell, worldexport::FieldType type, std::string& refusal);

// The value the export gives the record's field, texts decoded from code
// page 437.
FieldValue record_value(const worldexport::ExportRecord& r, std::string_view field);

// A value in a message: a text in quotes, made printable; a number as the
// export writes it; "nothing".
std::string describe(const FieldValue& value);

}  // namespace worldpatch
