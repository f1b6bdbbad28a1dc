#include "formats/csv_writer.hpp"

#include <concepts>
#include <optional>
#include <string_view>

#include "encoding/csv_field.hpp"
#include "numbers/number_text.hpp"
#include "records/export_fields.hpp"

namespace formats {

namespace {

void write_csv_value(print::Output& out, records::RecordKind kind) {
    const std::string_view name = records::record_kind_name(kind);
    out.write(name.data(), name.size());
}

template <class T>
    requires std::integral<T> || std::floating_point<T>
void write_csv_value(print::Output& out, T value) {
    numbers::write_number(out, value);
}

// Record texts are code page 437.
void write_csv_value(print::Output& out, std::string_view text) {
    encoding::write_csv_field(out, text, encoding::TextEncoding::cp437);
}

// A digest never needs quotes.
void write_csv_value(print::Output& out, records::RecordDigest digest) {
    const records::DigestText text = records::digest_text(digest);
    out.write(text.chars.data(), text.chars.size());
}

// An absent value is an empty field.
template <class T>
void write_csv_value(print::Output& out, const std::optional<T>& value) {
    if (value) write_csv_value(out, *value);
}

}  // namespace

void CsvWriter::begin() {
    for (std::size_t i = 0; i < records::kExportFieldNames.size(); ++i) {
        if (i > 0) out_.print<",">();
        out_.write(records::kExportFieldNames[i].data(), records::kExportFieldNames[i].size());
    }
    out_.print<"\r\n">();
}

void CsvWriter::record(const records::ExportRecord& r) {
    records::for_each_export_field([&](const auto& field, auto index) {
        if constexpr (index > 0) out_.print<",">();
        const auto value = field.get(r);
        if constexpr (std::is_same_v<decltype(value), const records::FilePath>) {
            const std::string_view file = path_.get(value.path, [](auto& sink, std::string_view path) {
                encoding::write_csv_field(sink, path, encoding::TextEncoding::utf8);
            });
            out_.write(file.data(), file.size());
        } else {
            write_csv_value(out_, value);
        }
    });
    out_.print<"\r\n">();
}

}  // namespace formats
