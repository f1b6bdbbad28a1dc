#include "planner/edits_reading.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "edits/printable_text.hpp"
#include "edits/read_edits.hpp"
#include "encoders/edit_number.hpp"
#include "planner/field_value.hpp"
#include "records/record_kind_name.hpp"

namespace worldpatch {

namespace {

using records::RecordKind;

std::optional<RecordKind> kind_named(std::string_view name) {
    for (const RecordKind kind : {RecordKind::vor, RecordKind::ndb, RecordKind::placement, RecordKind::atis}) {
        if (records::record_kind_name(kind) == name) return kind;
    }
    return std::nullopt;
}

// The record a row names, or nothing after a refusal.
std::optional<RecordKey> named_record(const EditRow& row, RefusalList& refusals) {
    const EditCell* offset = cell_of(row, field::offset);
    const EditCell* kind = cell_of(row, field::kind);
    if (offset == nullptr || kind == nullptr) {
        refusals.add({row.line, std::string("no ") + (offset == nullptr ? "offset" : "kind") +
                                          ": a row names its record by offset and kind"});
        return std::nullopt;
    }
    std::optional<RecordKind> k;
    if (kind->form != CellForm::number && kind->form != CellForm::null) k = kind_named(kind->text);
    if (!k) {
        refusals.add({row.line, "kind \"" + printable_text(kind->text) + "\" is not vor, ndb, placement or atis"});
        return std::nullopt;
    }
    const Encoded<std::uint64_t> position = offset->form != CellForm::string && offset->form != CellForm::null
                                                ? parse_edit_offset(offset->text)
                                                : Encoded<std::uint64_t>::refused("not an offset");
    if (!position) {
        refusals.add({row.line, "offset \"" + printable_text(offset->text) + "\" is not an offset"});
        return std::nullopt;
    }
    return RecordKey{*k, position.value};
}

}  // namespace

std::string record_name(const RecordKey& key) {
    return std::string(records::record_kind_name(key.kind)) + " " + std::to_string(key.offset);
}

namespace {

// Equal, and written alike: a value that a mark stands for must be told in
// a message as it was given, so -0 for 0, or "" for no text, is kept whole.
bool same_as_written(const FieldValue& given, const FieldValue& held) {
    if (!(given == held) || given.kind != held.kind) return false;
    return given.kind != FieldValue::Kind::number || std::signbit(given.number) == std::signbit(held.number);
}

// The record's text for a text field, as stored (code page 437), or
// nothing when the field is no text or the record has none.
std::optional<std::string_view> held_text(const records::ExportRecord& r, std::size_t place) {
    std::optional<std::string_view> text;
    records::for_each_export_field([&](const auto& field, auto index) {
        if constexpr (std::is_same_v<decltype(field.get(r)), std::optional<std::string_view>>) {
            if (index == place) text = field.get(r);
        }
    });
    return text;
}

// Whether a cell gives a text field the text the record holds, as the
// export writes it, told without making either value: a text of ASCII
// alone, which code page 437 and UTF-8 write alike, compared byte for
// byte. False when that does not tell (the full comparison then does).
bool gives_held_text(const EditCell& cell, const records::ExportRecord& values) {
    if (records::kExportFieldTypes[cell.field] != records::FieldType::text) return false;
    if (cell.form != CellForm::csv && cell.form != CellForm::csv_quoted && cell.form != CellForm::string) return false;
    const std::optional<std::string_view> held = held_text(values, cell.field);
    if (!held || held->size() != cell.text.size()) return false;
    unsigned char any = 0;
    for (const char c : *held) any = static_cast<unsigned char>(any | static_cast<unsigned char>(c));
    return any < 0x80 && *held == cell.text;
}

// The record's number for a number's field, or nothing when the field is
// no number or the record has none.
std::optional<double> held_number(const records::ExportRecord& r, std::size_t place) {
    std::optional<double> number;
    records::for_each_export_field([&](const auto& field, auto index) {
        using Value = std::remove_cv_t<decltype(field.get(r))>;
        if constexpr (requires { typename Value::value_type; }) {
            if constexpr (std::is_arithmetic_v<typename Value::value_type>) {
                if (index == place) {
                    if (const Value v = field.get(r)) number = static_cast<double>(*v);
                }
            }
        }
    });
    return number;
}

// The same for a number: the cell's number, read as the full reading reads
// it, is the record's, sign and all. False when that does not tell (a
// decimal comma, which the full reading takes).
bool gives_held_number(const EditCell& cell, const records::ExportRecord& values) {
    const records::FieldType type = records::kExportFieldTypes[cell.field];
    if (type != records::FieldType::number && type != records::FieldType::integer) return false;
    if (cell.form != CellForm::csv && cell.form != CellForm::csv_quoted && cell.form != CellForm::number) return false;
    if (cell.decimal_comma) return false;
    const std::optional<double> held = held_number(values, cell.field);
    if (!held) return false;
    const Encoded<double> given = parse_edit_number(cell.text);
    return given && given.value == *held && std::signbit(given.value) == std::signbit(*held);
}

// Whether two numbers agree to their 15th significant digit, which is as
// many as a spreadsheet keeps of the export's numbers: the given one is then
// the record's, however it was rounded. -0 and 0 stay apart, as the export
// writes them apart.
bool same_to_15_digits(const FieldValue& given, const FieldValue& held) {
    if (given.kind != FieldValue::Kind::number || held.kind != FieldValue::Kind::number) return false;
    if (!std::isfinite(given.number) || !std::isfinite(held.number)) return false;
    // Most given numbers are the record's to the last bit.
    if (given.number == held.number) return std::signbit(given.number) == std::signbit(held.number);
    char a[32];
    char b[32];
    const auto end_a = std::to_chars(a, a + sizeof a, given.number, std::chars_format::scientific, 14);
    const auto end_b = std::to_chars(b, b + sizeof b, held.number, std::chars_format::scientific, 14);
    return std::string_view(a, static_cast<std::size_t>(end_a.ptr - a)) ==
           std::string_view(b, static_cast<std::size_t>(end_b.ptr - b));
}

// Checks a row's cells against the record it names. A value equal to the
// record's leaves a mark when the row is the first to name the record, and
// is kept otherwise, so that a message can name the line that gave it; any
// other value is kept. A value given before, by mark or kept, must be given
// alike.
void merge_row(const EditRow& row, const RecordKey& key, const records::ExportRecord& values, RecordMark& mark,
               KeptValues& kept, RefusalList& refusals) {
    const bool first = mark.line() == 0;
    if (first) {
        mark.set_line(row.line);
    } else {
        mark.set_named_again();
    }
    // The record's kept values, taken out and put back anew when the row
    // adds to them.
    std::optional<RecordEdits> held;
    if (mark.edited()) held = kept.get(mark.word());
    RecordEdits* edits = held ? &*held : nullptr;
    const std::size_t values_before = held ? held->fields.size() : 0;
    bool added = false;
    for (const EditCell& cell : row.cells) {
        const std::size_t field = cell.field;
        // The file, kind, offset and digest name the record the row came
        // from; they are no values to write.
        if (records::kExportFieldRoles[field] == records::FieldRole::identity) continue;
        const std::uint16_t bit = field_bit(field);
        // Most cells of the first row naming a record give its own value.
        if (first && edits == nullptr && (mark.own() & bit) == 0 && !cell.text.empty() &&
            (gives_held_text(cell, values) || gives_held_number(cell, values))) {
            mark.add_own(bit);
            continue;
        }
        std::string refusal;
        std::optional<FieldValue> value = cell_value(cell, refusal);
        if (!value) {
            refusals.add({row.line, record_name(key) + ": " + refusal});
            continue;
        }
        // No value given: the record keeps its own.
        if (value->kind == FieldValue::Kind::absent) continue;
        FieldValue own = record_value(values, field);
        if (same_to_15_digits(*value, own)) *value = own;
        const GivenValue* earlier = edits != nullptr ? edits->find(field) : nullptr;
        GivenValue marked;
        if (earlier == nullptr && (mark.own() & bit) != 0) {
            marked = GivenValue{own, mark.line()};
            earlier = &marked;
        }
        if (earlier != nullptr) {
            if (!(earlier->value == *value)) {
                refusals.add({row.line, record_name(key) + ": " + std::string(field_name(field)) + " " + describe(*value) +
                                            " where line " + std::to_string(earlier->line) + " gives " +
                                            describe(earlier->value)});
            }
            continue;
        }
        if (first && same_as_written(*value, own)) {
            mark.add_own(bit);
            continue;
        }
        if (edits == nullptr) {
            held.emplace();
            edits = &*held;
            edits->line = mark.line();
        }
        edits->add(field, GivenValue{std::move(*value), row.line});
        added = true;
    }
    if (!added) return;
    if (mark.edited()) kept.forget(values_before);
    mark.set_word(kept.put(*edits));
    mark.set_edited(true);
}

// A row read against the store: the record it names, found by key (rows
// mostly come in the order of the records, so the place after the last one
// found is tried first), checked to be the one the row came from, and its
// cells merged into what is kept of it.
struct RowReader {
    const RecordStore& store;
    const RowWorlds& worlds;
    bool any_file;
    EditsRead& read;
    std::size_t next_place = 0;

    void take(const EditRow& row, RowWorld world) {
        const std::optional<RecordKey> key = named_record(row, read.refusals);
        if (!key) return;
        const std::size_t place = store.find(*key, next_place);
        next_place = place + 1;
        if (place == RecordStore::npos) {
            std::string why = "no record of that kind at that offset";
            if (world == RowWorld::other) {
                why += "; " + other_world_note(world, worlds);
            } else if (carries_digest(row)) {
                why += "; was the edits file made from another version of the world?";
            }
            read.refusals.add({row.line, "the world holds no " + record_name(*key) + " (" + why + ")"});
            return;
        }
        const records::ExportRecord values = store.view(place);
        if (!row_from_record(row, *key, values.digest, world, worlds, any_file, read.origins,
                             read.refusals)) {
            return;
        }
        merge_row(row, *key, values, read.marks[place], read.kept, read.refusals);
    }
};

}  // namespace

void read_edits(EditsInput& edits, const RecordStore& store, const ReadingRules& rules, EditsRead& read) {
    RowWorlds worlds(rules.world_path);
    RowReader reader{store, worlds, rules.any_file, read};
    const std::unique_ptr<EditRows> rows = edit_rows(edits);
    EditRow row;
    EditsRefusal unread;
    for (EditRows::Next next; (next = rows->next(row, unread)) != EditRows::Next::end;) {
        // A line that is no row was told by the reading before.
        if (next == EditRows::Next::refusal) {
            if (rules.other_world_rows != OtherWorldRows::only) read.refusals.add(std::move(unread));
            continue;
        }
        const RowWorld world = worlds.of(row);
        if (world == RowWorld::patched) read.named_patched = true;
        switch (rules.other_world_rows) {
            case OtherWorldRows::taken: reader.take(row, world); break;
            case OtherWorldRows::set_aside:
                if (world == RowWorld::other) {
                    read.set_aside.add(worlds.last_name());
                } else {
                    reader.take(row, world);
                }
                break;
            case OtherWorldRows::only:
                if (world == RowWorld::other) reader.take(row, world);
                break;
        }
    }
}

// The records that the rows of the edits name, sorted, each once.
std::vector<RecordKey> named_records(EditsInput& edits) {
    std::vector<RecordKey> named;
    RefusalList unheard(0);  // told when the rows are read again
    const std::unique_ptr<EditRows> rows = edit_rows(edits);
    EditRow row;
    EditsRefusal unread;
    for (EditRows::Next next; (next = rows->next(row, unread)) != EditRows::Next::end;) {
        if (next != EditRows::Next::row) continue;
        if (const std::optional<RecordKey> key = named_record(row, unheard)) named.push_back(*key);
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    return named;
}

}  // namespace worldpatch
