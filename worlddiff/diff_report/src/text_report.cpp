/*
 * Writes each record's line to the output as the comparison hands it over, so the lines stand in
 * the order of the calls. A line is a head, then values, then a newline: changed() takes its
 * values from write_changes, while whole() writes every value present, for removals and additions
 * alike. finish() has to come last, since its counts close the text.
 */
#include "diff_report/text_report.hpp"

#include <cstdint>
#include <string_view>

#include "diff_report/change_text.hpp"
#include "diff_report/diff_values.hpp"
#include "formats/json_value.hpp"
#include "numbers/number_text.hpp"
#include "records/export_fields.hpp"
#include "records/radio_frequency.hpp"
#include "records/record_kind_name.hpp"

namespace worlddiff {

namespace {

// An identifier that a reader can take as it is: printable ASCII, no blank,
// no quote and no backslash.
bool bare(std::string_view ident) {
    // An empty identifier is not bare, so the head shows it as "" instead of leaving two blanks in
    // a row.
    if (ident.empty()) return false;
    for (const char c : ident) {
        // The cast makes bytes from 0x80 up compare as 128 to 255 whether char is signed or not,
        // so the upper bound refuses them along with 0x7F.
        const auto b = static_cast<std::uint8_t>(c);
        if (b <= 0x20 || b >= 0x7F || b == '"' || b == '\\') return false;
    }
    return true;
}

void write_name(print::Output& out, std::string_view name) { out.write(name.data(), name.size()); }

}  // namespace

void TextReport::head(char mark, const records::ExportRecord& r, const records::ExportRecord* new_record) {
    out_.write(&mark, 1);
    out_.write(" ", 1);
    write_name(out_, records::record_kind_name(r.kind));
    if (records::is_station(r.kind)) {
        out_.write(" ", 1);
        if (bare(r.ident)) {
            write_name(out_, r.ident);
        } else {
            encoding::write_json_string(out_, r.ident, encoding::TextEncoding::cp437);
        }
    } else if (r.kind == records::RecordKind::atis) {
        const records::FrequencyText frequency = records::frequency_text(r.kind, r.frequency_khz);
        // Without a frequency text the blank stays out too, and the offset follows the kind
        // directly.
        if (frequency.size > 0) {
            out_.write(" ", 1);
            write_name(out_, frequency.view());
        }
    }
    out_.write(" (offset ", 9);
    numbers::write_number(out_, r.offset);
    // A null new_record marks a removal or an addition, which has one offset only; a pair shows
    // the second offset only when it differs.
    if (new_record != nullptr && new_record->offset != r.offset) {
        out_.write(" -> ", 4);
        numbers::write_number(out_, new_record->offset);
    }
    // No blank after the colon: the first value brings its own, here as in write_changes.
    out_.write("):", 2);
}

void TextReport::changed(const records::ExportRecord& old_record, const records::ExportRecord& new_record) {
    head('~', old_record, &new_record);
    write_changes(out_, old_record, new_record);
    out_.write("\n", 1);
}

void TextReport::whole(char mark, const records::ExportRecord& r) {
    head(mark, r, nullptr);
    bool first = true;
    records::for_each_value_field([&](const auto& field, auto index) {
        const auto value = field.get(r);
        // Absent values are left out, and the identifier is in the head.
        if (!value || index == records::export_field("ident")) return;
        out_.write(first ? " " : "; ", first ? 1 : 2);
        first = false;
        write_name(out_, field.name);
        out_.write(" ", 1);
        formats::write_json_value(out_, value);
    });
    out_.write("\n", 1);
}

void TextReport::finish(const DiffCounts& counts) {
    if (!counts.any()) return;
    write_summary(out_, counts);
    out_.write("\n", 1);
}

}  // namespace worlddiff
