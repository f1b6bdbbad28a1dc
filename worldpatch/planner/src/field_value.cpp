/*
 * Brings the cells of an edits file and the fields of a record into one form, FieldValue, so that
 * they can be compared and named in messages. cell_value reads what a row gives and record_value
 * what the record holds; equality then tells whether they agree, and describe words a value for a
 * refusal.
 */
#include "planner/field_value.hpp"

#include <algorithm>
#include <type_traits>

#include "edits/printable_text.hpp"
#include "encoders/edit_number.hpp"
#include "encoding/escaped_text.hpp"
#include "numbers/number_text.hpp"
#include "print/string_sink.hpp"

namespace worldpatch {

namespace {

// Record texts are stored in code page 437; they are decoded here so that equality can compare
// them with a cell's text byte for byte.
std::string decoded(std::string_view cp437) {
    std::string text;
    print::StringSink sink{text};
    encoding::write_cp437(sink, cp437);
    return text;
}

FieldValue number(double value) { return {FieldValue::Kind::number, value, {}}; }
FieldValue text(std::string value) { return {FieldValue::Kind::text, 0, std::move(value)}; }

}  // namespace

// No value and an empty text count as equal, but a number equals only a number: absent matches ""
// and not 0. Since -0 equals 0 here, same_as_written checks the sign and the kind on top.
bool FieldValue::operator==(const FieldValue& other) const {
    auto empty = [](const FieldValue& v) { return v.kind == Kind::absent || (v.kind == Kind::text && v.text.empty()); };
    if (kind == Kind::number || other.kind == Kind::number) {
        return kind == other.kind && number == other.number;
    }
    if (empty(*this) || empty(other)) return empty(*this) && empty(other);
    return text == other.text;
}

// Has three outcomes: nothing, with the reason in refusal; an absent value, which merge_row passes
// over so the record keeps its own; or the value given.
std::optional<FieldValue> cell_value(const EditCell& cell, std::string& refusal) {
    using records::FieldType;
    const records::FieldType type = records::kExportFieldTypes[cell.field];
    // Only an unquoted empty CSV field is absent for every type. A quoted one goes on, to become
    // an empty text in a text field and absent in a numeric one.
    if (cell.form == CellForm::null || (cell.form == CellForm::csv && cell.text.empty())) return FieldValue{};
    const bool numeric = type == records::FieldType::number || type == records::FieldType::integer;
    const std::string_view column = field_name(cell.field);
    if (numeric) {
        if (cell.form == CellForm::string) {
            // A JSON string; a CSV field in quotes is a number as well.
            refusal = std::string(column) + " is a number, not a string";
            return std::nullopt;
        }
        if (cell.form == CellForm::csv_quoted && cell.text.empty()) return FieldValue{};
        std::string point;
        // Works on a copy, so "1,5" is parsed as 1.5 while a refusal still quotes the cell as
        // written. An empty copy means nothing was replaced.
        if (cell.decimal_comma && cell.text.find(',') != std::string::npos) {
            point = cell.text;
            std::replace(point.begin(), point.end(), ',', '.');
        }
        const Encoded<double> parsed = parse_edit_number(point.empty() ? cell.text : point);
        if (!parsed) {
            refusal = std::string(column) + " \"" + printable_text(cell.text) + "\": " + parsed.refusal;
            return std::nullopt;
        }
        return number(parsed.value);
    }
    if (cell.form == CellForm::number) {
        refusal = std::string(column) + " is a text, not a number";
        return std::nullopt;
    }
    return text(cell.text);
}

// Stays absent when the field at that place holds no value.
FieldValue record_value(const records::ExportRecord& r, std::size_t place) {
    FieldValue value;
    records::for_each_export_field([&](const auto& field, auto index) {
        if (index != place) return;
        const auto v = field.get(r);
        using Value = std::remove_cv_t<decltype(v)>;
        if constexpr (std::is_same_v<Value, records::FilePath>) {
            value = text(std::string(v.path));
        } else if constexpr (std::is_same_v<Value, records::RecordKind>) {
            value = text(std::string(records::record_kind_name(v)));
        } else if constexpr (std::is_same_v<Value, std::uint64_t>) {
            // A double holds whole numbers exactly up to 2^53; larger ones may be rounded.
            value = number(static_cast<double>(v));
        } else if constexpr (std::is_same_v<Value, records::RecordDigest>) {
            value = text(std::string(records::digest_text(v).view()));
        } else if (v) {
            if constexpr (std::is_same_v<typename Value::value_type, std::string_view>) {
                value = text(decoded(*v));
            } else {
                value = number(static_cast<double>(*v));
            }
        }
    });
    return value;
}

std::string describe(const FieldValue& value) {
    switch (value.kind) {
        case FieldValue::Kind::absent: return "nothing";
        // The quotes keep an empty text, shown as "", apart from no value, and the text 5 apart
        // from the number.
        case FieldValue::Kind::text: {
            // Built up in place: GCC 12 at -O3 warns falsely (-Wrestrict)
            // on a literal added to a temporary string.
            std::string shown(1, '"');
            shown += printable_text(value.text);
            shown += '"';
            return shown;
        }
        case FieldValue::Kind::number: {
            std::string shown;
            print::StringSink sink{shown};
            numbers::write_number(sink, value.number);
            return shown;
        }
    }
    return {};
}

// Gives the first match, or null when the row has no such cell. The pointer leads into row.cells,
// so it must not be used once the row is refilled.
const EditCell* cell_of(const EditRow& row, std::size_t field) {
    for (const EditCell& cell : row.cells) {
        if (cell.field == field) return &cell;
    }
    return nullptr;
}

}  // namespace worldpatch
