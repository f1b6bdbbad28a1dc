#include "planner/patch_plan.hpp"

#include <algorithm>
#include <optional>

#include "planner/field_value.hpp"
#include "planner/record_patch.hpp"

namespace worldpatch {

std::size_t ByteCopies::add(const std::uint8_t* bytes, std::size_t n) {
    if (blocks_.empty() || blocks_.back().size() + n > kBlock) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(n, kBlock));
    }
    std::vector<std::uint8_t>& block = blocks_.back();
    const std::size_t where = (blocks_.size() - 1) * kPlaces + block.size();
    block.insert(block.end(), bytes, bytes + n);
    return where;
}

worldexport::ExportRecord as_read(const PatchPlan& plan, const Planned& p, const RecordStore& store) {
    if (p.as_read_at == Planned::held) return store.view(p.place);
    return store.view_as(p.place, plan.as_read.at(p.as_read_at, p.as_read_size));
}

namespace {

// The values of a record's rows as the encoders take them. A record named
// by one row changes by the values that differ from its own; one named by
// several has every value given checked, those its first row gave as the
// record holds them too (an elevation in metres and one in feet, given by
// two rows, must agree).
void complete_edits(RecordEdits& edits, const RecordMark& mark, const worldexport::ExportRecord& values) {
    if (!mark.named_again()) {
        std::erase_if(edits.fields,
                      [&](const GivenField& f) { return f.given.value == record_value(values, f.field); });
        return;
    }
    for (std::size_t field = 0; field < worldexport::kExportFieldCount; ++field) {
        if ((mark.own() & field_bit(field)) != 0) edits.add(field, GivenValue{record_value(values, field), mark.line()});
    }
}

// Whether the records edited lie apart, one after another, each whole in
// the bytes: each can then be copied just before its edits go into its
// bytes, when no edit has changed them yet, so that the given values go as
// the copies come; otherwise every record is copied before any edit is made.
bool records_lie_apart(const KeptEdits& kept, const RecordStore& store) {
    std::uint64_t end = 0;
    for (const auto& [place, edits] : kept) {
        const std::optional<std::size_t> size = store.bytes_of(place);
        const std::uint64_t at = store.key(place).offset;
        if (!size || at < end) return false;
        end = at + *size;
    }
    return true;
}

// The record's edits completed, and its bytes as read copied.
void plan_record(PatchPlan& plan, std::size_t place, RecordEdits& edits, const RecordMark& mark,
                 const std::vector<std::uint8_t>& bytes, const RecordStore& store) {
    complete_edits(edits, mark, store.view(place));
    Planned p{place, edits.line, Planned::held, 0};
    if (const std::optional<std::size_t> size = store.bytes_of(place)) {
        const auto at = static_cast<std::size_t>(store.key(place).offset);
        p.as_read_at = plan.as_read.add(bytes.data() + at, *size);
        p.as_read_size = *size;
    }
    plan.planned.push_back(p);
}

}  // namespace

PatchPlan plan_patch(std::vector<std::uint8_t>& bytes, const RecordStore& store, EditsRead& read,
                     const RecordDigest& not_held, RoundedValues& rounded) {
    PatchPlan plan;
    plan.others = not_held;
    const bool apart = records_lie_apart(read.kept, store);
    if (!apart) {
        for (auto& [place, edits] : read.kept) plan_record(plan, place, edits, read.marks[place], bytes, store);
    }
    // Before any edit goes into the bytes, which the store views.
    if (read.refusals.empty()) {
        for (std::size_t place = 0; place < store.size(); ++place) {
            if (!read.marks[place].edited()) plan.others.add(store.view(place), store.index(place));
        }
    }
    // Each record's given values go as soon as they are in its bytes, and a
    // record they leave as it was joins the others.
    std::size_t at = 0;
    for (auto edits = read.kept.begin(); edits != read.kept.end(); edits = read.kept.erase(edits)) {
        if (apart) plan_record(plan, edits->first, edits->second, read.marks[edits->first], bytes, store);
        Planned& p = plan.planned[at++];
        HeldRecord old(as_read(plan, p, store));
        old.index = store.index(p.place);
        std::optional<HeldRecord> patched;
        if (!edits->second.fields.empty()) patched = patch_record(bytes, old, edits->second, read.refusals, rounded);
        if (patched && !same_values(patched->view(), old.view())) {
            p.changes = true;
            p.as_planned_digest.add(patched->view(), old.index);
            continue;
        }
        if (patched || (edits->second.fields.empty() && read.refusals.empty())) plan.others.add(old.view(), old.index);
    }
    std::erase_if(plan.planned, [](const Planned& p) { return !p.changes; });
    return plan;
}

}  // namespace worldpatch
