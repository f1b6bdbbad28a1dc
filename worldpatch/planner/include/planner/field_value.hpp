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

// The places in the export's table of the fields the patcher names.
namespace field {
inline constexpr std::size_t file = records::export_field("file");
inline constexpr std::size_t kind = records::export_field("kind");
inline constexpr std::size_t offset = records::export_field("offset");
inline constexpr std::size_t ident = records::export_field("ident");
inline constexpr std::size_t name = records::export_field("name");
inline constexpr std::size_t latitude = records::export_field("latitude_deg");
inline constexpr std::size_t longitude = records::export_field("longitude_deg");
inline constexpr std::size_t elevation_m = records::export_field("elevation_m");
inline constexpr std::size_t elevation_ft = records::export_field("elevation_ft");
inline constexpr std::size_t frequency = records::export_field("frequency_khz");
inline constexpr std::size_t course = records::export_field("course_deg");
inline constexpr std::size_t text = records::export_field("text");
inline constexpr std::size_t digest = records::export_field("digest");
}  // namespace field

// A field's name, for messages: a view of the table's own, which lives as
// long as the program.
inline std::string_view field_name(std::size_t field) { return records::kExportFieldNames[field]; }

// A cell read as a value of its field's type. An empty CSV field and a JSON
// null give no value (a spreadsheet's empty cell is one left alone); an
// empty text is "" in quotes, in CSV as in JSON, and "" in a number's
// field is no value (what a writer that quotes every field writes for one).
// A JSON string where a number is due, or a number where a text is due, is
// refused (refusal says why); a CSV field is whichever the field takes,
// quoted or not.
std::optional<FieldValue> cell_value(const EditCell& cell, std::string& refusal);

// The value the export gives the record's field (by its place in the
// table), texts decoded from code page 437.
FieldValue record_value(const records::ExportRecord& r, std::size_t field);

// The cell of a row for a field (its place in the table), or null.
const EditCell* cell_of(const EditRow& row, std::size_t field);

// A value in a message: a text in quotes, made printable; a number as the
// export writes it; "nothing".
std::string describe(const FieldValue& value);

}  // namespace worldpatch
