#include "diff_report/edits_report.hpp"

#include <string>

#include "diff_report/diff_values.hpp"
#include "records/export_fields.hpp"

namespace worlddiff {

namespace {

// Whether worldpatch can give field Index of OLD's record NEW's value.
template <std::size_t Index, class Value>
bool writable(const records::ExportRecord& old_record, const Value& was, const Value& is) {
    // A VOR's frequency is that of the channel it is filed under.
    if constexpr (Index == records::export_field("frequency_khz")) {
        if (old_record.kind == records::RecordKind::vor) return false;
    }
    // A value cannot be taken away from a record, nor given to one without
    // the field.
    return was.has_value() == is.has_value();
}

}  // namespace

void EditsReport::changed(const records::ExportRecord& old_record, const records::ExportRecord& new_record) {
    bool any = false;
    bool left_out = false;
    records::for_each_value_field([&](const auto& field, auto index) {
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
    // OLD's file, kind, offset and digest: worldpatch refuses the row on any
    // other record; NEW's values where worldpatch can write them.
    const auto value_of = [&](const auto& field, auto index) {
        if constexpr (records::kExportFieldRoles[index] == records::FieldRole::identity) {
            return field.get(old_record);
        } else {
            const auto is = field.get(new_record);
            return writable<index>(old_record, field.get(old_record), is) ? is : decltype(is){};
        }
    };
    if (form_ == EditsForm::csv) {
        if (rows_ == 0) csv_.begin();
        csv_.row(value_of);
    } else {
        jsonl_.row(value_of);
    }
    ++rows_;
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
