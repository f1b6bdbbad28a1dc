#include "formats/csv_writer.hpp"

namespace formats {

void CsvWriter::begin() {
    for (std::size_t i = 0; i < records::kExportFieldNames.size(); ++i) {
        if (i > 0) out_.print<",">();
        out_.write(records::kExportFieldNames[i].data(), records::kExportFieldNames[i].size());
    }
    out_.print<"\r\n">();
}

namespace {

// The bound of an export row apart from its texts and its path: a comma
// (or the CR LF) a field, the two quotes of a text, the room of a number.
// An exported record's texts are its ident, its name and its text, so the
// bound of a row is this, the path, and three bytes a text byte: no value
// is fetched twice for it.
constexpr std::size_t kRowRoomBesideTexts = [] {
    std::size_t room = 1;  // CR LF takes one byte more than the last field's comma
    records::for_each_export_field([&](const auto& field, auto) {
        room += 1;
        if (field.type == records::FieldType::text) room += 2;
        if (field.type != records::FieldType::text && field.type != records::FieldType::path) {
            room += kLongestCsvNumber;
        }
    });
    return room;
}();

constexpr std::size_t kTextFieldCount = [] {
    std::size_t count = 0;
    records::for_each_export_field([&](const auto& field, auto) {
        if (field.type == records::FieldType::text) ++count;
    });
    return count;
}();
static_assert(kTextFieldCount == 3, "a new text field must be counted in the row's bound in record()");

}  // namespace

void CsvWriter::record(const records::ExportRecord& r) {
    const std::string_view file = path_.get(r.file, [](auto& sink, std::string_view path) {
        encoding::write_csv_field(sink, path, encoding::TextEncoding::utf8);
    });
    const std::size_t texts = r.ident.size() + r.name.size() + (r.text ? r.text->size() : 0);
    auto value_of = [&](const auto& field, auto) { return field.get(r); };
    write_in_room(value_of, file, kRowRoomBesideTexts + file.size() + 3 * texts);
}

}  // namespace formats
