/*
 * Compares two states of a record and turns each differing field into one line of text.
 * add_change_lines appends a ChangeLine per difference with both values already written out, and
 * print_change_line later puts such a line out. The note on how far the record moved is added
 * after the fields are compared, once per record.
 */
#include "planner/change_line.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"
#include "planner/station_move.hpp"
#include "print/string_sink.hpp"
#include "records/export_fields.hpp"

namespace worldpatch {

namespace {

template <class Value>
std::string shown(const Value& value) {
    std::string text;
    print::StringSink sink{text};
    // A bare null stands for no value; a text that reads null comes out as a quoted JSON string,
    // so the two stay apart.
    if (!value) return "null";
    using Held = typename Value::value_type;
    if constexpr (std::is_same_v<Held, std::string_view>) {
        encoding::write_json_string(sink, *value, encoding::TextEncoding::cp437);
    } else {
        numbers::write_number(sink, *value);
    }
    return text;
}

}  // namespace

void add_change_lines(const records::ExportRecord& before, const records::ExportRecord& after,
                      std::vector<ChangeLine>& lines) {
    std::size_t position_line = 0;  // past the last line of the position
    records::for_each_export_field([&](const auto& field, auto) {
        const auto old_value = field.get(before);
        const auto new_value = field.get(after);
        using Value = std::remove_cv_t<decltype(old_value)>;
        // The path, the kind and the offset name the record; they never change.
        // The digest follows the bytes: it changes with every edit and is no
        // value of the record's own.
        if constexpr (!std::is_same_v<Value, records::FilePath> && !std::is_same_v<Value, records::RecordKind> &&
                      !std::is_same_v<Value, std::uint64_t> && !std::is_same_v<Value, records::RecordDigest>) {
            if (!(old_value == new_value)) {
                lines.push_back({{before.kind, before.offset}, field.name, shown(old_value), shown(new_value), {}});
                // Counted after the push, so it is the line's index plus one and 0 can mean none.
                // With three lines already there, a changed latitude sets 4 and a changed
                // longitude then 5, so the note goes on lines[4].
                if (field.name == "latitude_deg" || field.name == "longitude_deg") position_line = lines.size();
            }
        }
    });
    if (position_line != 0) {
        if (const std::optional<double> nm = moved_nm(before, after)) lines[position_line - 1].moved = moved_note(*nm);
    }
}

namespace {

// The line's text, through write(bytes, n).
template <class Write>
void write_change_line(const ChangeLine& line, Write&& write) {
    const std::string_view kind = records::record_kind_name(line.key.kind);
    const std::string offset = std::to_string(line.key.offset);
    write(offset.data(), offset.size());
    write(" ", 1);
    write(kind.data(), kind.size());
    write(" ", 1);
    write(line.field.data(), line.field.size());
    write(": ", 2);
    write(line.before.data(), line.before.size());
    write(" -> ", 4);
    write(line.after.data(), line.after.size());
    // Empty on lines without a note. No separator is written before it, so the note has to bring
    // its own.
    write(line.moved.data(), line.moved.size());
    // ChangeText::copy_to counts newlines against the lines added, so a line must hold exactly
    // this one.
    write("\n", 1);
}

}  // namespace

void print_change_line(print::Output& out, const ChangeLine& line) {
    write_change_line(line, [&](const char* bytes, std::size_t n) { out.write(bytes, n); });
}

}  // namespace worldpatch
