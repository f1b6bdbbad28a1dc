#include "planner/patch_world.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "planner/patch_plan.hpp"
#include "planner/read_back.hpp"
#include "planner/record_store.hpp"
#include "planner/world_walk.hpp"

namespace worldpatch {

namespace {

// What the first walk of the world hands on.
struct StoredWorld {
    std::unique_ptr<RecordStore> store;
    RecordDigest not_held;  // of the records the store does not hold
    walk::FileOutcome outcome = walk::FileOutcome::whole;
};

// named: the edits held whole, read first for the records they name, which
// are all the store needs to hold; null to hold every record.
StoredWorld store_world(std::span<const std::uint8_t> bytes, const char* world_path, const EditsInput* named,
                        const print::Output& out, std::FILE* err) {
    StoredWorld world{std::make_unique<RecordStore>(bytes, out), {}, {}};
    std::optional<std::vector<RecordKey>> keys;
    if (named != nullptr) {
        EditsInput edits(named->held());
        keys = named_records(edits);
    }
    KeepInStore keep{keys ? &*keys : nullptr, *world.store, world.not_held};
    world.outcome = walk_world(bytes, world_path, keep, out, err);
    world.store->seal();
    return world;
}

// Where the edits are read from, once or twice.
struct EditsSource {
    EditsInput& input;
    bool held;  // whole in input, which is never taken from
    const ReadEditsAgain& read_again;
};

// The rows read against the store. The rows of other worlds are set aside
// on a first reading, and read by themselves on a second when no row named
// the world patched.
EditsRead read_rows(const EditsSource& source, const RecordStore& store, const char* world_path, bool any_file,
                    int& error) {
    EditsRead read(store.size());
    auto rules = [&](OtherWorldRows rows) { return ReadingRules{world_path, any_file, rows}; };
    if (!source.held && !source.read_again) {
        read_edits(source.input, store, rules(OtherWorldRows::taken), read);
        return read;
    }
    if (source.held) {
        EditsInput first(source.input.held());
        read_edits(first, store, rules(OtherWorldRows::set_aside), read);
    } else {
        read_edits(source.input, store, rules(OtherWorldRows::set_aside), read);
    }
    if (read.named_patched || read.set_aside.total() == 0) return read;
    if (source.held) {
        EditsInput again(source.input.held());
        read_edits(again, store, rules(OtherWorldRows::only), read);
    } else {
        error = source.read_again([&](EditsInput& again) { read_edits(again, store, rules(OtherWorldRows::only), read); });
    }
    read.set_aside = {};
    return read;
}

void take_refusals(PatchResult& result, RefusalList& refusals) {
    result.refusal_count = refusals.count();
    result.refusals = refusals.take();
}

void take_origins(PatchResult& result, EditsRead& read) {
    result.rows_without_digest = read.origins.without_digest;
    result.rows_from_other_file = read.origins.from_other_world;
    result.other_file = std::move(read.origins.other_world);
    result.rows_left_out = read.set_aside.total();
    if (result.rows_left_out != 0) result.left_out = read.set_aside.told();
    result.values_kept = read.kept.values();
}

}  // namespace

PatchResult patch_world(std::vector<std::uint8_t>& bytes, const char* world_path, EditsInput& edits,
                        std::size_t edits_held, const print::Output& out, std::FILE* err, bool any_file,
                        const ReadEditsAgain& read_again, std::unique_ptr<OriginalBytes> original) {
    PatchResult result;
    const bool held = edits.ends_within(edits_held);
    StoredWorld world = store_world(bytes, world_path, held ? &edits : nullptr, out, err);
    result.outcome = world.outcome;

    EditsRead read = read_rows(EditsSource{edits, held, read_again}, *world.store, world_path, any_file,
                               result.edits_error);
    take_origins(result, read);
    if (read.kept.records() == 0 && read.refusals.empty()) return result;

    if (!original) original = copy_of(bytes);
    original->expect(bytes);
    std::unique_ptr<ChangeText> text;
    if (world.store->walked_in_key_order()) text = std::make_unique<ChangeText>();
    const PatchPlan plan =
        plan_patch(bytes, *world.store, read, world.not_held, *original, result.rounded, text.get());
    read.kept = {};
    if (!read.refusals.empty()) {
        take_refusals(result, read.refusals);
        return result;
    }
    // Nothing reads back otherwise than it did: the walk again would find
    // what the first found.
    if (plan.changed == 0) return result;

    const ReadBack back =
        read_back(bytes, world_path, *world.store, read.marks, plan, result.outcome, out);
    result.refusals = back.refusals;
    result.refusal_count = back.refusal_count;
    result.far_moves = back.far_moves;
    if (back.refusal_count == 0) {
        result.changes = PatchChanges(std::move(world.store), std::move(read.marks), std::move(original), plan.changed,
                                      std::move(text));
    }
    return result;
}

}  // namespace worldpatch
