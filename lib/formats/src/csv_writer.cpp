#include "formats/csv_writer.hpp"

#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

#include "encoding/csv_field.hpp"
#include "numbers/number_text.hpp"
#include "records/export_fields.hpp"

namespace formats {

namespace {

template <class Sink>
void write_csv_value(Sink& out, records::RecordKind kind) {
    const std::string_view name = records::record_kind_name(kind);
    out.write(name.data(), name.size());
}

template <class Sink, class T>
    requires std::integral<T> || std::floating_point<T>
void write_csv_value(Sink& out, T value) {
    numbers::write_number(out, value);
}

// Record texts are code page 437.
template <class Sink>
void write_csv_value(Sink& out, std::string_view text) {
    encoding::write_csv_field(out, text, encoding::TextEncoding::cp437);
}

// A digest never needs quotes.
template <class Sink>
void write_csv_value(Sink& out, records::RecordDigest digest) {
    const records::DigestText text = records::digest_text(digest);
    out.write(text.chars.data(), text.chars.size());
}

// An absent value is an empty field.
template <class Sink, class T>
void write_csv_value(Sink& out, const std::optional<T>& value) {
    if (value) write_csv_value(out, *value);
}

// The most a field's value can take in a row: a text three bytes a byte (a
// code page 437 character decodes to three UTF-8 bytes at most, a quote is
// doubled) and its two quotes; any number the room of the number writer.
constexpr std::size_t kLongestNumber = 48;

template <class T>
std::size_t longest_csv_value(const T& value) {
    if constexpr (std::is_same_v<T, std::optional<std::string_view>>) {
        return value ? 3 * value->size() + 2 : 0;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        return 3 * value.size() + 2;
    } else {
        return kLongestNumber;
    }
}

template <class Sink>
void write_csv_row(Sink& out, const records::ExportRecord& r, std::string_view file) {
    records::for_each_export_field([&](const auto& field, auto index) {
        if constexpr (index > 0) out.write(",", 1);
        const auto value = field.get(r);
        if constexpr (std::is_same_v<decltype(value), const records::FilePath>) {
            out.write(file.data(), file.size());
        } else {
            write_csv_value(out, value);
        }
    });
    out.write("\r\n", 2);
}

}  // namespace

void CsvWriter::begin() {
    for (std::size_t i = 0; i < records::kExportFieldNames.size(); ++i) {
        if (i > 0) out_.print<",">();
        out_.write(records::kExportFieldNames[i].data(), records::kExportFieldNames[i].size());
    }
    out_.print<"\r\n">();
}

// One reservation a row: its bound, the room, the row written through a
// local pointer, one commit. A row longer than the room lends (a long text)
// goes piece by piece.
void CsvWriter::record(const records::ExportRecord& r) {
    const std::string_view file = path_.get(r.file, [](auto& sink, std::string_view path) {
        encoding::write_csv_field(sink, path, encoding::TextEncoding::utf8);
    });
    std::size_t longest = file.size() + 2;
    records::for_each_export_field([&](const auto& field, auto) {
        const auto value = field.get(r);
        if constexpr (!std::is_same_v<decltype(value), const records::FilePath>) longest += 1 + longest_csv_value(value);
    });
    if (longest > print::Output::kLargestRoom) {
        write_csv_row(out_, r, file);
        return;
    }
    char* const room = out_.room(longest);
    print::RoomSink row(room);
    write_csv_row(row, r, file);
    out_.commit(static_cast<std::size_t>(row.end() - room));
}

}  // namespace formats
