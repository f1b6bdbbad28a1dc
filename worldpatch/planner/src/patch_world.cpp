#include "planner/patch_world.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "edits/printable_text.hpp"
#include "edits/read_edits.hpp"
#include "encoders/edit_number.hpp"
#include "planner/field_value.hpp"
#include "planner/record_patch.hpp"
#include "planner/record_store.hpp"
#include "planner/refusal_list.hpp"
#include "planner/world_walk.hpp"
#include "records/record_kind_name.hpp"

namespace worldpatch {

namespace {

using records::RecordKind;

std::optional<records::RecordKind> kind_named(std::string_view name) {
    for (const records::RecordKind kind : {records::RecordKind::vor, records::RecordKind::ndb, records::RecordKind::placement, records::RecordKind::atis}) {
        if (records::record_kind_name(kind) == name) return kind;
    }
    return std::nullopt;
}

const EditCell* cell_of(const EditRow& row, std::size_t field) {
    for (const EditCell& cell : row.cells) {
        if (cell.field == field) return &cell;
    }
    return nullptr;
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
    std::optional<records::RecordKind> k;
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

std::string record_name(const RecordKey& key) {
    return std::string(records::record_kind_name(key.kind)) + " " + std::to_string(key.offset);
}

// The last part of a path, after its last slash or backslash.
std::string_view base_name(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Names alike, letters in either case (a file system that keeps case may not
// tell them apart, and a user types names either way).
bool same_name(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// What the file and digest cells of the rows say of where they came from.
struct Origins {
    std::string_view world;  // the base name of the world patched
    bool any_file = false;
    std::size_t without_digest = 0;
    std::size_t from_other_file = 0;
    std::string other_file;  // the first, as a row names it
    std::string last_file;   // the base name the last row gave
    bool last_other = false;  // and whether it is another world's
};

// Whether a row was exported from the record it names: its digest, where it
// carries one, must be the record's; a row without one is taken by its
// offset and kind, unless its file names another world.
bool row_from_record(const EditRow& row, const RecordKey& key, std::uint64_t record_digest, Origins& origins,
                     RefusalList& refusals) {
    const EditCell* digest = cell_of(row, field::digest);
    const EditCell* file = cell_of(row, field::file);
    const bool has_digest = digest != nullptr && digest->form != CellForm::null && !digest->text.empty();
    const std::string_view named_file =
        file != nullptr && file->form != CellForm::null && file->text != "-" ? base_name(file->text) : std::string_view();
    // Most rows name the file the row before named.
    if (named_file != origins.last_file) {
        origins.last_file = named_file;
        origins.last_other = !named_file.empty() && !same_name(named_file, origins.world);
    }
    const bool other_file = origins.last_other;
    if (has_digest) {
        const std::optional<records::RecordDigest> given =
            digest->form == CellForm::number ? std::nullopt : records::parse_digest(digest->text);
        if (!given) {
            refusals.add({row.line, "digest \"" + printable_text(digest->text) +
                                        "\" is not a digest (x and 16 hex digits, as the export writes it)"});
            return false;
        }
        if (given->value != record_digest) {
            refusals.add({row.line, "the " + std::string(records::record_kind_name(key.kind)) + " at offset " +
                                        std::to_string(key.offset) +
                                        " is not the record this row was exported from; was the edits file made "
                                        "from another version of the world?"});
            return false;
        }
    } else {
        ++origins.without_digest;
        if (other_file && !origins.any_file) {
            refusals.add({row.line, "the row is from " + printable_text(named_file) + ", not " +
                                        printable_text(origins.world) +
                                        ", and carries no digest to show that it names this world's record "
                                        "(--any-file takes it all the same)"});
            return false;
        }
    }
    if (other_file) {
        if (origins.from_other_file++ == 0) origins.other_file = named_file;
    }
    return true;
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

// What the rows read so far have said of one record of the store, in eight
// bytes, as there is one for every record of a world fed its whole export.
class RecordMark {
public:
    // Of the first row naming it; 0 while none has. A line past 2^48 (an
    // edits file of more than 256 TiB) is held as its low 48 bits.
    std::size_t line() const {
        return static_cast<std::size_t>((std::uint64_t{line_high_} << 32) | line_low_);
    }
    void set_line(std::size_t line) {
        line_low_ = static_cast<std::uint32_t>(line & 0xFFFFFFFFu);
        line_high_ = static_cast<std::uint16_t>((static_cast<std::uint64_t>(line) >> 32) & 0xFFFFu);
    }
    // The fields to which that row gave the value the record holds, as the
    // export writes it: a bit for each field of the export's table.
    std::uint16_t own() const { return static_cast<std::uint16_t>(bits_ & kOwn); }
    void add_own(std::uint16_t bits) { bits_ = static_cast<std::uint16_t>(bits_ | (bits & kOwn)); }
    bool named_again() const { return (bits_ & kNamedAgain) != 0; }  // by a later row
    void set_named_again() { bits_ = static_cast<std::uint16_t>(bits_ | kNamedAgain); }
    bool edited() const { return (bits_ & kEdited) != 0; }  // values are kept for it
    void set_edited() { bits_ = static_cast<std::uint16_t>(bits_ | kEdited); }

private:
    static constexpr std::uint16_t kNamedAgain = 1u << 14;
    static constexpr std::uint16_t kEdited = 1u << 15;
    static constexpr std::uint16_t kOwn = kNamedAgain - 1;

    std::uint32_t line_low_ = 0;
    std::uint16_t line_high_ = 0;
    std::uint16_t bits_ = 0;
};
static_assert(records::kExportFieldCount <= 14, "a bit for each field in RecordMark::own");

std::uint16_t field_bit(std::size_t field) { return static_cast<std::uint16_t>(1u << field); }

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

// The values kept for the records that rows change, by place in the store
// and so in the order of the records' keys.
using KeptEdits = std::map<std::size_t, RecordEdits>;

// Checks a row's cells against the record it names. A value equal to the
// record's leaves a mark when the row is the first to name the record, and
// is kept otherwise, so that a message can name the line that gave it; any
// other value is kept. A value given before, by mark or kept, must be given
// alike.
void merge_row(const EditRow& row, const RecordKey& key, const records::ExportRecord& values, RecordMark& mark,
               KeptEdits& kept, std::size_t place, RefusalList& refusals) {
    const bool first = mark.line() == 0;
    if (first) {
        mark.set_line(row.line);
    } else {
        mark.set_named_again();
    }
    RecordEdits* edits = mark.edited() ? &kept.at(place) : nullptr;
    for (const EditCell& cell : row.cells) {
        const std::size_t field = cell.field;
        // The digest names the record the row came from; it is no value.
        if (field == field::file || field == field::offset || field == field::kind || field == field::digest) continue;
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
            edits = &kept[place];
            edits->line = mark.line();
            mark.set_edited();
        }
        edits->add(field, GivenValue{std::move(*value), row.line});
    }
}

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

// Copies of records' bytes, in blocks small enough to be made from the room
// that the given values free as they go into the world's bytes (a block as
// large as the world would take room of its own). A record is never split:
// one larger than a block has a block of its own.
class ByteCopies {
public:
    // Where the copy is, for at().
    std::size_t add(const std::uint8_t* bytes, std::size_t n) {
        if (blocks_.empty() || blocks_.back().size() + n > kBlock) {
            blocks_.emplace_back();
            blocks_.back().reserve(std::max(n, kBlock));
        }
        std::vector<std::uint8_t>& block = blocks_.back();
        const std::size_t where = (blocks_.size() - 1) * kPlaces + block.size();
        block.insert(block.end(), bytes, bytes + n);
        return where;
    }
    std::span<const std::uint8_t> at(std::size_t where, std::size_t n) const {
        return {blocks_[where / kPlaces].data() + where % kPlaces, n};
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 14;
    // A place in a block, which holds at most 65,535 bytes more than kBlock
    // (a record's length is 16 bits).
    static constexpr std::size_t kPlaces = std::size_t{1} << 17;
    std::vector<std::vector<std::uint8_t>> blocks_;
};

// A record that the edits change, as little as tells what it was and how
// it will read back: the bytes it was read from, copied before any edit
// writes into the world's (the store gives its values again from them),
// and a digest of its values as planned, at its place in the walk.
struct Planned {
    static constexpr std::size_t held = static_cast<std::size_t>(-1);
    std::size_t place;  // in the store
    std::size_t line;   // of the first row naming it
    // Where its bytes as read are in the copies (ByteCopies), and how
    // many; `held` for a record the store holds whole, whose view the edits
    // leave alone.
    std::size_t as_read_at;
    std::size_t as_read_size;
    RecordDigest as_planned_digest{};
    bool changes = false;
    // Its change lines in the text that the walk of the patched bytes makes.
    std::uint64_t lines_begin = 0;
    std::uint64_t lines_end = 0;
    // Whether the walk of the patched bytes found it, and as planned there.
    bool read_back = false;
    bool as_planned = false;
};

}  // namespace

PatchResult patch_world(std::vector<std::uint8_t>& bytes, const char* world_path, EditsInput& edits,
                        std::size_t edits_held, const print::Output& out, std::FILE* err, bool any_file) {
    PatchResult result;
    Origins origins;
    origins.world = base_name(world_path);
    origins.any_file = any_file;
    // Edits held whole are read twice: first for the records they name,
    // which are all the store needs to hold.
    std::optional<std::vector<RecordKey>> named;
    if (edits.ends_within(edits_held)) {
        EditsInput again(edits.held());
        named = named_records(again);
    }
    RecordStore store(bytes, out);
    RecordDigest others;  // of the records not held
    KeepInStore keep{named ? &*named : nullptr, store, others};
    result.outcome = walk_world(bytes, world_path, keep, out, err);
    store.seal();
    named.reset();

    // The rows as they come: only the values that change a record are kept.
    const std::unique_ptr<EditRows> rows = edit_rows(edits);
    RefusalList refusals(kRefusalsKept);
    std::vector<RecordMark> marks(store.size());
    KeptEdits kept;
    EditRow row;
    EditsRefusal unread;
    std::size_t next_place = 0;
    for (EditRows::Next next; (next = rows->next(row, unread)) != EditRows::Next::end;) {
        if (next == EditRows::Next::refusal) {
            refusals.add(std::move(unread));
            continue;
        }
        const std::optional<RecordKey> key = named_record(row, refusals);
        if (!key) continue;
        const std::size_t place = store.find(*key, next_place);
        next_place = place + 1;
        if (place == RecordStore::npos) {
            const EditCell* digest = cell_of(row, field::digest);
            const bool has_digest = digest != nullptr && digest->form != CellForm::null && !digest->text.empty();
            refusals.add({row.line, "the world holds no " + record_name(*key) + " (no record of that kind at that offset" +
                                        (has_digest ? "; was the edits file made from another version of the world?)"
                                                    : ")")});
            continue;
        }
        const records::ExportRecord values = store.view(place);
        if (!row_from_record(row, *key, values.digest, origins, refusals)) continue;
        merge_row(row, *key, values, marks[place], kept, place, refusals);
    }
    result.rows_without_digest = origins.without_digest;
    result.rows_from_other_file = origins.from_other_file;
    result.other_file = std::move(origins.other_file);
    for (const auto& [place, edits] : kept) result.values_kept += edits.fields.size();

    auto finish = [&](RefusalList& list) {
        result.refusal_count = list.count();
        result.refusals = list.take();
        return std::move(result);
    };
    // The store views the bytes, which the edits are about to change: the
    // records that rows left alone join the digest of the others now, and
    // those the rows edit are copied whole, as they were read.
    if (kept.empty() && refusals.empty()) return result;
    // By place in the store, as kept is.
    // Records whose bytes lie apart, one after another, are each planned
    // just before its edits go into its bytes, when no edit has changed
    // them yet, so that the given values go as the copies come; otherwise
    // every record is copied before any edit is made.
    bool apart = true;
    {
        std::uint64_t end = 0;
        for (const auto& [place, edits] : kept) {
            const std::optional<std::size_t> size = store.bytes_of(place);
            const std::uint64_t at = store.key(place).offset;
            if (!size || at < end) {
                apart = false;
            } else {
                end = at + *size;
            }
        }
    }
    // Both in small blocks, for the same reason as ByteCopies.
    std::deque<Planned> planned;  // by place in the store, as kept is
    ByteCopies as_read;  // the bytes of the records planned, as read
    auto plan = [&](std::size_t place, RecordEdits& edits) {
        complete_edits(edits, marks[place], store.view(place));
        Planned p{place, edits.line, Planned::held, 0};
        if (const std::optional<std::size_t> size = store.bytes_of(place)) {
            const auto at = static_cast<std::size_t>(store.key(place).offset);
            p.as_read_at = as_read.add(bytes.data() + at, *size);
            p.as_read_size = *size;
        }
        planned.push_back(p);
    };
    if (!apart) {
        for (auto& [place, edits] : kept) plan(place, edits);
    }
    // The record as read, viewing the store's buffers.
    auto old_view = [&](const Planned& p) {
        if (p.as_read_at == Planned::held) return store.view(p.place);
        return store.view_as(p.place, as_read.at(p.as_read_at, p.as_read_size));
    };
    // Before any edit goes into the bytes.
    if (refusals.empty()) {
        for (std::size_t place = 0; place < store.size(); ++place) {
            if (!marks[place].edited()) others.add(store.view(place), store.index(place));
        }
    }
    // The records the edits change, as they will read back; their values
    // are checked even after refusals, so that every refused row is told.
    // Each record's given values go as soon as they are in its bytes, and a
    // record they leave as it was joins the others.
    {
        std::size_t at = 0;
        for (auto edits = kept.begin(); edits != kept.end(); edits = kept.erase(edits)) {
            if (apart) plan(edits->first, edits->second);
            Planned& p = planned[at++];
            HeldRecord old(old_view(p));
            old.index = store.index(p.place);
            std::optional<HeldRecord> patched;
            if (!edits->second.fields.empty()) patched = patch_record(bytes, old, edits->second, refusals, result.rounded);
            if (patched && !same_values(patched->view(), old.view())) {
                p.changes = true;
                p.as_planned_digest.add(patched->view(), old.index);
                continue;
            }
            if (patched || (edits->second.fields.empty() && refusals.empty())) others.add(old.view(), old.index);
        }
    }
    marks = {};
    if (!refusals.empty()) return finish(refusals);
    std::erase_if(planned, [](const Planned& p) { return !p.changes; });
    // Nothing reads back otherwise than it did: the walk again would find
    // what the first found.
    if (planned.empty()) return result;

    // The patched bytes must read back as planned, and every other record as
    // it was, at its place in the walk. Each changed record is compared as
    // the walk hands it on (the first of its key), and its change lines are
    // made then.
    std::size_t read_back = 0;
    std::vector<ChangeLine> lines;  // of one record
    bool lines_in_order = true;
    bool any_lines = false;
    RecordKey last_key;
    std::size_t hint = 0;  // the walk mostly hands the records on in the store's order
    auto check = [&](const records::ExportRecord& r, std::uint64_t index) {
        const std::size_t place = store.find(RecordKey{r.kind, r.offset}, hint);
        if (place == RecordStore::npos) return false;
        hint = place + 1;
        const auto p = std::lower_bound(planned.begin(), planned.end(), place,
                                        [](const Planned& q, std::size_t at) { return q.place < at; });
        if (p == planned.end() || p->place != place) return false;
        if (!p->read_back) {
            p->read_back = true;
            ++read_back;
            RecordDigest read;
            read.add(r, index);
            p->as_planned = index == store.index(place) && read == p->as_planned_digest;
            if (p->as_planned) {
                lines.clear();
                add_change_lines(old_view(*p), r, lines);
                if (!lines.empty()) {
                    if (any_lines && lines.front().key < last_key) lines_in_order = false;
                    last_key = lines.front().key;
                    any_lines = true;
                }
                p->lines_begin = result.changes.end();
                for (const ChangeLine& line : lines) result.changes.add(line);
                p->lines_end = result.changes.end();
            }
        }
        return true;
    };
    KeepChanged<decltype(check)> after{check, {}};
    const walk::FileOutcome outcome_after = walk_world(bytes, world_path, after, out, nullptr);
    const bool others_kept = outcome_after == result.outcome && after.others == others && read_back == planned.size();
    // In the order of the records' keys, as the walk finds them: the order
    // of their places, unless the walk handed them on otherwise.
    std::vector<std::pair<RecordKey, const Planned*>> by_key;
    bool places_in_order = true;
    for (std::size_t i = 1; i < planned.size() && places_in_order; ++i) {
        places_in_order = store.key(planned[i - 1].place) < store.key(planned[i].place);
    }
    if (!places_in_order) {
        by_key.reserve(planned.size());
        for (const Planned& p : planned) by_key.emplace_back(store.key(p.place), &p);
        std::sort(by_key.begin(), by_key.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    auto each_by_key = [&](auto&& each) {
        if (places_in_order) {
            for (const Planned& p : planned) each(store.key(p.place), &p);
        } else {
            for (const auto& [key, p] : by_key) each(key, p);
        }
    };
    each_by_key([&](const RecordKey& key, const Planned* p) {
        if (!others_kept || !p->as_planned) {
            if (result.refusals.size() < kRefusalsKept) {
                result.refusals.push_back({p->line, record_name(key) + ": the record shares its bytes with "
                                                                       "another record of the world, which the "
                                                                       "edit would change too"});
            }
            ++result.refusal_count;
        }
    });
    // The walk hands the records on mostly in the order of their keys; the
    // lines of one record stay in the order of its fields.
    if (!lines_in_order && result.refusal_count == 0) {
        ChangeText sorted;
        each_by_key([&](const RecordKey&, const Planned* p) { sorted.add_from(result.changes, p->lines_begin, p->lines_end); });
        result.changes = std::move(sorted);
    }
    if (result.refusal_count != 0) result.changes.clear();
    return result;
}

}  // namespace worldpatch
