// CSV (RFC 4180): one header row for the whole run, then one row per
// record; every row ends in CR LF. Absent values are empty fields.
//
// A row holds a value for each field of the export's table, as the
// record's getter gives it, or as row()'s caller gives it: worlddiff's
// edits name OLD's record and carry NEW's values. Where an empty field
// means "no edit" to the reader, an empty text is written as "" in quotes
// (EmptyText::quoted), which the export itself does not need.
#pragma once

#include <string_view>
#include <type_traits>

#include "encoding/csv_field.hpp"
#include "encoding/encoded_path.hpp"
#include "formats/csv_value.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace formats {

enum class EmptyText { empty_field, quoted };

class CsvWriter {
public:
    explicit CsvWriter(print::Output& out, EmptyText empty_text = EmptyText::empty_field)
        : out_(out), empty_text_(empty_text) {}

    void begin();
    void record(const records::ExportRecord& r);
    void end() {}

    // One row of the values that value_of(field, index) gives, a value of
    // the type of the field's getter.
    template <class ValueOf>
    void row(ValueOf&& value_of);

private:
    template <class ValueOf>
    void write_in_room(ValueOf& value_of, std::string_view file, std::size_t longest);

    template <class Sink, class ValueOf>
    void write_row(Sink& out, ValueOf& value_of, std::string_view file) const;

    print::Output& out_;
    EmptyText empty_text_;
    encoding::EncodedPath path_;
};

// One reservation a row: a bound of its fields first (the path encoded
// once per file), the room, the row written through a local pointer and
// committed once. A row past the room the output lends (a long path) goes
// piece by piece.
template <class ValueOf>
void CsvWriter::row(ValueOf&& value_of) {
    std::string_view file;
    std::size_t longest = 2;  // CR LF
    records::for_each_export_field([&](const auto& field, auto index) {
        const auto value = value_of(field, index);
        using Value = std::remove_const_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, records::FilePath>) {
            file = path_.get(value.path, [](auto& sink, std::string_view path) {
                encoding::write_csv_field(sink, path, encoding::TextEncoding::utf8);
            });
            longest += 1 + file.size();
        } else {
            longest += 1 + longest_csv_value(value);
        }
    });
    write_in_room(value_of, file, longest);
}

template <class ValueOf>
void CsvWriter::write_in_room(ValueOf& value_of, std::string_view file, std::size_t longest) {
    if (longest > print::Output::kLargestRoom) {
        write_row(out_, value_of, file);
        return;
    }
    char* const room = out_.room(longest);
    print::RoomSink sink(room);
    write_row(sink, value_of, file);
    out_.commit(static_cast<std::size_t>(sink.end() - room));
}

template <class Sink, class ValueOf>
void CsvWriter::write_row(Sink& out, ValueOf& value_of, std::string_view file) const {
    records::for_each_export_field([&](const auto& field, auto index) {
        if constexpr (index > 0) out.write(",", 1);
        const auto value = value_of(field, index);
        using Value = std::remove_const_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, records::FilePath>) {
            out.write(file.data(), file.size());
        } else if constexpr (std::is_same_v<Value, std::optional<std::string_view>>) {
            if (value && value->empty() && empty_text_ == EmptyText::quoted) {
                out.write("\"\"", 2);
            } else {
                write_csv_value(out, value);
            }
        } else {
            write_csv_value(out, value);
        }
    });
    out.write("\r\n", 2);
}

}  // namespace formats
