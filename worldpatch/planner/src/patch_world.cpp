#include "planner/patch_world.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "edits/printable_text.hpp"
#include "encoders/edit_number.hpp"
#include "planner/field_value.hpp"
#include "planner/record_patch.hpp"
#include "planner/world_walk.hpp"
#include "records/record_kind_name.hpp"

namespace worldpatch {

namespace {

using worldexport::RecordKind;

std::optional<RecordKind> kind_named(std::string_view name) {
    for (const RecordKind kind : {RecordKind::vor, RecordKind::ndb, RecordKind::placement, RecordKind::atis}) {
        if (worldexport::record_kind_name(kind) == name) return kind;
    }
    return std::nullopt;
}

const EditCell* cell_named(const EditRow& row, std::string_view column) {
    for (const EditCell& cell : row.cells) {
        if (cell.column == column) return &cell;
    }
    return nullptr;
}

// The record a row names, or nothing after a refusal.
std::optional<RecordKey> named_record(const EditRow& row, std::vector<EditsRefusal>& refusals) {
    const EditCell* offset = cell_named(row, "offset");
    const EditCell* kind = cell_named(row, "kind");
    if (offset == nullptr || kind == nullptr) {
        refusals.push_back({row.line, std::string("no ") + (offset == nullptr ? "offset" : "kind") +
                                          ": a row names its record by offset and kind"});
        return std::nullopt;
    }
    std::optional<RecordKind> k;
    if (kind->form != CellForm::number && kind->form != CellForm::null) k = kind_named(kind->text);
    if (!k) {
        refusals.push_back({row.line, "kind \"" + printable_text(kind->text) + "\" is not vor, ndb, placement or atis"});
        return std::nullopt;
    }
    const Encoded<std::uint64_t> position = offset->form != CellForm::string && offset->form != CellForm::null
                                                ? parse_edit_offset(offset->text)
                                                : Encoded<std::uint64_t>::refused("not an offset");
    if (!position) {
        refusals.push_back({row.line, "offset \"" + printable_text(offset->text) + "\" is not an offset"});
        return std::nullopt;
    }
    return RecordKey{*k, position.value};
}

std::string record_name(const RecordKey& key) {
    return std::string(worldexport::record_kind_name(key.kind)) + " " + std::to_string(key.offset);
}

// Merges a row's cells into the edits of its record. A value equal to the
// record's changes nothing; it is kept only where another row names the
// record too and might give that field another value.
void merge_row(const EditRow& row, const RecordKey& key, const HeldRecord& record, bool named_again,
               RecordEdits& edits, std::vector<EditsRefusal>& refusals) {
    if (edits.line == 0) edits.line = row.line;
    const worldexport::ExportRecord values = record.view();
    for (const EditCell& cell : row.cells) {
        if (cell.column == "file" || cell.column == "offset" || cell.column == "kind") continue;
        const std::optional<worldexport::FieldType> type = field_type(cell.column);
        if (!type) {
            refusals.push_back({row.line, "unknown column " + printable_text(cell.column)});
            continue;
        }
        std::string refusal;
        std::optional<FieldValue> value = cell_value(cell, *type, refusal);
        if (!value) {
            refusals.push_back({row.line, record_name(key) + ": " + refusal});
            continue;
        }
        // No value given: the record keeps its own.
        if (value->kind == FieldValue::Kind::absent) continue;
        const std::string_view field = field_name(cell.column);
        if (!named_again && *value == record_value(values, field)) continue;
        const auto [held, added] = edits.fields.try_emplace(field, GivenValue{*value, row.line});
        if (!added && !(held->second.value == *value)) {
            refusals.push_back({row.line, record_name(key) + ": " + std::string(field) + " " + describe(*value) +
                                              " where line " + std::to_string(held->second.line) + " gives " +
                                              describe(held->second.value)});
        }
    }
}

}  // namespace

PatchResult patch_world(std::vector<std::uint8_t>& bytes, const char* world_path, EditsFile edits,
                        const print::Output& out, std::FILE* err) {
    PatchResult result;
    result.refusals = std::move(edits.refusals);

    // How many rows name each record.
    std::vector<std::optional<RecordKey>> keys;
    std::map<RecordKey, std::size_t> rows_naming;
    std::set<RecordKey> named;
    for (const EditRow& row : edits.rows) {
        keys.push_back(named_record(row, result.refusals));
        if (keys.back()) {
            ++rows_naming[*keys.back()];
            named.insert(*keys.back());
        }
    }

    WorldRecords before = walk_world(bytes, world_path, named, out, err);
    result.outcome = before.outcome;

    std::map<RecordKey, RecordEdits> record_edits;
    for (std::size_t i = 0; i < edits.rows.size(); ++i) {
        if (!keys[i]) continue;
        const auto record = before.named.find(*keys[i]);
        if (record == before.named.end()) {
            result.refusals.push_back({edits.rows[i].line, "the world holds no " + record_name(*keys[i]) +
                                                               " (no record of that kind at that offset)"});
            continue;
        }
        merge_row(edits.rows[i], *keys[i], record->second, rows_naming[*keys[i]] > 1, record_edits[*keys[i]],
                  result.refusals);
        // The row is merged: its memory goes back, as an edits file can be
        // the export of a world of hundreds of megabytes.
        edits.rows[i] = EditRow{};
    }

    auto by_line = [](const EditsRefusal& a, const EditsRefusal& b) { return a.line < b.line; };
    // The records the edits change, as they will read back.
    std::map<RecordKey, HeldRecord> expected;
    if (result.refusals.empty()) {
        for (const auto& [key, record] : record_edits) {
            if (record.fields.empty()) continue;
            const HeldRecord& old = before.named.at(key);
            std::optional<HeldRecord> patched = patch_record(bytes, old, record, result.refusals);
            if (patched && !same_values(patched->view(), old.view())) expected.emplace(key, std::move(*patched));
        }
    }
    if (!result.refusals.empty()) {
        std::stable_sort(result.refusals.begin(), result.refusals.end(), by_line);
        return result;
    }

    // The patched bytes must read back as planned, and every other record as
    // it was, at its place in the walk: those the edits named and left alone
    // join the digest of the others.
    std::set<RecordKey> changed;
    for (const auto& [key, record] : expected) changed.insert(key);
    for (const auto& [key, record] : before.named) {
        if (!changed.contains(key)) before.others.add(record.view(), record.index);
    }
    const WorldRecords after = walk_world(bytes, world_path, changed, out, nullptr);
    const bool others_kept = after.outcome == before.outcome && after.others == before.others &&
                             after.named.size() == expected.size();
    for (const auto& [key, record] : expected) {
        const auto read_back = after.named.find(key);
        if (!others_kept || read_back == after.named.end() || read_back->second.index != before.named.at(key).index ||
            !same_values(read_back->second.view(), record.view())) {
            result.refusals.push_back({record_edits.at(key).line,
                                       record_name(key) + ": the record shares its bytes with another record of the "
                                                          "world, which the edit would change too"});
            continue;
        }
        add_change_lines(before.named.at(key).view(), read_back->second.view(), result.changes);
    }
    if (!result.refusals.empty()) result.changes.clear();
    return result;
}

}  // namespace worldpatch
