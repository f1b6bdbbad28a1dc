#include "diff_report/edits_report.hpp"

#include <string>
#include <string_view>
#include <type_traits>

#include "encoding/csv_field.hpp"
#include "encoding/json_string.hpp"
#include "numbers/number_text.hpp"
#include "records/export_fields.hpp"
#include "records/record_digest.hpp"
#include "records/record_kind_name.hpp"
#include "diff_report/diff_values.hpp"

namespace worlddiff {

namespace {

using records::FilePath;
using records::RecordKind;

// Whether worldpatch can give field Index of OLD's record NEW's value.
template <std::size_t Index, class Value>
bool writable(const records::ExportRecord& old_record, const Value& was, const Value& is) {
    // A VOR's frequency is that of the channel it is filed under.
    if constexpr (records::kExportFieldNames[Index] == "frequency_khz") {
        if (old_record.kind == records::RecordKind::vor) return false;
    }
    // A value cannot be taken away from a record, nor given to one without
    // the field.
    return was.has_value() == is.has_value();
}

// An absent value is an empty CSV field, which worldpatch reads as no
// edit; an empty text is therefore "" in quotes.
template <class Sink, class T>
void write_csv(Sink& out, const std::optional<T>& value) {
    if (!value) return;
    if constexpr (std::is_same_v<T, std::string_view>) {
        if (value->empty()) {
            out.write("\"\"", 2);
        } else {
            encoding::write_csv_field(out, *value, encoding::TextEncoding::cp437);
        }
    } else {
        numbers::write_number(out, *value);
    }
}

template <class Sink, class T>
void write_json(Sink& out, const std::optional<T>& value) {
    if (!value) {
        out.write("null", 4);
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        encoding::write_json_string(out, *value, encoding::TextEncoding::cp437);
    } else {
        numbers::write_number(out, *value);
    }
}

}  // namespace

void EditsReport::changed(const records::ExportRecord& old_record, const records::ExportRecord& new_record) {
    bool any = false;
    bool left_out = false;
    for_each_value_field([&](const auto& field, auto index) {
        const auto was = field.get(old_record);
        const auto is = field.get(new_record);
        if (was == is) return;
        if (writable<index>(old_record, was, is)) {
            any = true;
        } else {
            left_out = true;
        }
    });
    if (left_out) ++not_writable_;
    if (any) row(old_record, new_record);
}

void EditsReport::row(const records::ExportRecord& old_record, const records::ExportRecord& new_record) {
    const bool csv = form_ == EditsForm::csv;
    if (rows_++ == 0 && csv) {
        for (std::size_t i = 0; i < records::kExportFieldNames.size(); ++i) {
            if (i > 0) out_.write(",", 1);
            out_.write(records::kExportFieldNames[i].data(), records::kExportFieldNames[i].size());
        }
        out_.write("\r\n", 2);
    }
    records::for_each_export_field([&](const auto& field, auto index) {
        if (csv) {
            if constexpr (index > 0) out_.write(",", 1);
        } else {
            out_.write(index == 0 ? "{\"" : ",\"", 2);
            out_.write(field.name.data(), field.name.size());
            out_.write("\":", 2);
        }
        const auto value = field.get(old_record);
        if constexpr (std::is_same_v<std::remove_const_t<decltype(value)>, records::FilePath>) {
            const std::string_view file = path_.get(value.path, [csv](auto& sink, std::string_view path) {
                if (csv) {
                    encoding::write_csv_field(sink, path, encoding::TextEncoding::utf8);
                } else {
                    encoding::write_json_string(sink, path, encoding::TextEncoding::utf8);
                }
            });
            out_.write(file.data(), file.size());
        } else if constexpr (std::is_same_v<std::remove_const_t<decltype(value)>, records::RecordKind>) {
            const std::string_view kind = records::record_kind_name(value);
            if (!csv) out_.write("\"", 1);
            out_.write(kind.data(), kind.size());
            if (!csv) out_.write("\"", 1);
        } else if constexpr (std::is_same_v<std::remove_const_t<decltype(value)>, records::RecordDigest>) {
            // OLD's digest: worldpatch refuses the row on any other world.
            const records::DigestText text = records::digest_text(value);
            if (!csv) out_.write("\"", 1);
            out_.write(text.chars.data(), text.chars.size());
            if (!csv) out_.write("\"", 1);
        } else if constexpr (!is_value_field<index>()) {
            // The offset (and what else names OLD's record) as OLD has it.
            numbers::write_number(out_, value);
        } else {
            const auto is = field.get(new_record);
            const auto given = writable<index>(old_record, value, is) ? is : decltype(is){};
            if (csv) {
                write_csv(out_, given);
            } else {
                write_json(out_, given);
            }
        }
    });
    out_.write(csv ? "\r\n" : "}\n", 2);
}

void EditsReport::finish(const DiffCounts& counts) {
    if (counts.added + counts.removed + not_writable_ == 0) return;
    // Counts through to_string: not every C library reads printf's 64-bit
    // length modifiers alike.
    std::string line = "worlddiff: " + std::to_string(counts.added) + " added and " + std::to_string(counts.removed) +
                       " removed records";
    if (not_writable_ > 0) {
        line += ", and changes to " + std::to_string(not_writable_) + " records that worldpatch cannot write,";
    }
    line += " are not in the edits; see the text output\n";
    std::fputs(line.c_str(), err_);
}

}  // namespace worlddiff
