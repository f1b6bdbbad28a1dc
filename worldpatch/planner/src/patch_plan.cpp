#include "planner/patch_plan.hpp"

#include <algorithm>
#include <string>

#include "planner/change_line.hpp"
#include "planner/field_value.hpp"
#include "planner/record_patch.hpp"
#include "planner/station_move.hpp"

namespace worldpatch {

std::optional<HeldRecord> as_read(const RecordStore& store, std::size_t place, OriginalBytes& original) {
    std::optional<HeldRecord> record;
    // A record the store holds whole keeps its values whatever the bytes.
    const std::optional<std::size_t> size = store.bytes_of(place);
    if (!size) {
        record.emplace(store.view(place, RecordStore::Digest::left_out));
    } else if (const auto bytes = original.at(store.key(place).offset, *size); bytes.size() == *size) {
        record.emplace(store.view_as(place, bytes));
    }
    if (record) record->index = store.index(place);
    return record;
}

namespace {

// The values of a record's rows as the encoders take them. A record named
// by one row changes by the values that differ from its own; one named by
// several has every value given checked, those its first row gave as the
// record holds them too (an elevation in metres and one in feet, given by
// two rows, must agree).
void complete_edits(RecordEdits& edits, const RecordMark& mark, const records::ExportRecord& values) {
    if (!mark.named_again()) {
        std::erase_if(edits.fields,
                      [&](const GivenField& f) { return f.given.value == record_value(values, f.field); });
        return;
    }
    for (std::size_t field = 0; field < records::kExportFieldCount; ++field) {
        if ((mark.own() & field_bit(field)) != 0) edits.add(field, GivenValue{record_value(values, field), mark.line()});
    }
}

}  // namespace

PatchPlan plan_patch(std::vector<std::uint8_t>& bytes, const RecordStore& store, EditsRead& read,
                     const RecordDigest& not_held, OriginalBytes& original, RoundedValues& rounded,
                     ChangeText* text) {
    PatchPlan plan;
    std::vector<ChangeLine> lines;
    plan.others = not_held;
    // Before any edit goes into the bytes, which the store views.
    if (read.refusals.empty()) {
        for (std::size_t place = 0; place < store.size(); ++place) {
            if (!read.marks[place].edited()) {
                plan.others.add(store.view(place, RecordStore::Digest::left_out), store.index(place));
            }
        }
    }
    for (std::size_t place = 0; place < store.size(); ++place) {
        RecordMark& mark = read.marks[place];
        if (!mark.edited()) continue;
        RecordEdits edits = read.kept.get(mark.word());
        const std::optional<HeldRecord> old = as_read(store, place, original);
        if (!old || read.kept.failed()) {
            read.refusals.add({mark.line(), record_name(store.key(place)) +
                                                (old ? ": the values kept for it could not be read again from a "
                                                       "temporary file"
                                                     : ": the world's file changed on the disk while it was being "
                                                       "patched")});
            mark.set_edited(false);
            continue;
        }
        complete_edits(edits, mark, old->view());
        std::optional<HeldRecord> patched;
        if (!edits.fields.empty()) patched = patch_record(bytes, *old, edits, read.refusals, rounded);
        if (patched && !same_values(patched->view(), old->view())) {
            RecordDigest as_planned;
            as_planned.add(patched->view(), old->index);
            mark.set_word(as_planned.sum() & RecordMark::kWordMask);
            plan.planned.add(as_planned);
            ++plan.changed;
            // As the patched bytes will read back, once the walk of them
            // finds them as planned.
            if (text != nullptr && text->whole()) {
                lines.clear();
                add_change_lines(old->view(), patched->view(), lines);
                text->add(lines);
            }
            if (const std::optional<double> nm = moved_nm(old->view(), patched->view()); nm && *nm > kFarMoveNm) {
                ++plan.far_moves;
            }
            continue;
        }
        // A record the edits leave as it was joins the others.
        mark.set_edited(false);
        if (patched || (edits.fields.empty() && read.refusals.empty())) plan.others.add(old->view(), old->index);
    }
    return plan;
}

}  // namespace worldpatch
