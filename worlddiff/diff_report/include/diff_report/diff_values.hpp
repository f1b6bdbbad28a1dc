// The values two paired records are compared by: every field of the export
// but those that say where a record is (file, offset) or what its bytes
// are, so that a record moved in the file, or one whose uninterpreted bytes
// differ, is unchanged. The kind is one on both sides of a pair.
#pragma once

#include <string_view>
#include <type_traits>

#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace worlddiff {

using records::ExportRecord;

// Whether field Index of the table is one of the values.
template <std::size_t Index>
constexpr bool is_value_field() {
    constexpr std::string_view name = records::kExportFieldNames[Index];
    return name != "file" && name != "offset" && name != "kind" && name != "digest";
}

// Calls visit(field, index) for each value field.
template <class Visit>
constexpr void for_each_value_field(Visit&& visit) {
    records::for_each_export_field([&](const auto& field, auto index) {
        if constexpr (is_value_field<index>()) visit(field, index);
    });
}

bool same_values(const records::ExportRecord& a, const records::ExportRecord& b);

// A value as the review writes it: a number as the export writes it, a
// text as a JSON string (so that every byte a text can hold is escaped),
// an absent value as null.
template <class Sink, class T>
void write_review_value(Sink& out, const std::optional<T>& value) {
    if (!value) {
        out.write("null", 4);
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        encoding::write_json_string(out, *value, encoding::TextEncoding::cp437);
    } else {
        numbers::write_number(out, *value);
    }
}

}  // namespace worlddiff
