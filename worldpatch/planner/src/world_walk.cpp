/*
 * Walks a world held in memory and sorts its records into those the caller named, by kind and
 * offset, and the others. Both functions pass walk_file a callback that numbers the records as
 * they come. walk_world gathers its results in a WorldRecords, while hold_world fills a store and
 * a digest that the caller owns.
 */
#include "planner/world_walk.hpp"

#include <algorithm>

#include "planner/memory_source.hpp"
#include "world/world_file.hpp"

namespace worldpatch {

WorldRecords walk_world(std::span<const std::uint8_t> bytes, const char* path, const std::set<RecordKey>& named,
                        const print::Output& out, std::FILE* err) {
    WorldRecords records;
    MemorySource source(bytes);
    world::WorldFile file;
    // A source in memory never fails, so the header is always read.
    file.open(source, path);
    std::uint64_t index = 0;
    auto keep = [&](const worldexport::ExportRecord& r) {
        const RecordKey key{r.kind, r.offset};
        if (named.contains(key)) {
            HeldRecord& held = records.named.emplace(key, HeldRecord(r)).first->second;
            held.index = index;
        } else {
            records.others.add(r, index);
        }
        // Counts named and other records alike, so an index is the record's position in the whole
        // walk. If the third of four is named, it gets 2 and the others 0, 1 and 3.
        ++index;
    };
    records.outcome = worldexport::walk_file(file, out, keep, err, "worldpatch");
    return records;
}

worldexport::FileOutcome hold_world(std::span<const std::uint8_t> bytes, const char* path,
                                    const std::vector<RecordKey>* named, RecordStore& store, RecordDigest& others,
                                    const print::Output& out, std::FILE* err) {
    MemorySource source(bytes);
    world::WorldFile file;
    file.open(source, path);
    std::uint64_t index = 0;
    auto keep = [&](const worldexport::ExportRecord& r) {
        // A null list sends every record to the store. Otherwise the list must be sorted by
        // RecordKey's order, or the binary search can miss a key and send its record to others.
        if (named == nullptr || std::binary_search(named->begin(), named->end(), RecordKey{r.kind, r.offset})) {
            store.add(r, index);
        } else {
            others.add(r, index);
        }
        ++index;
    };
    const worldexport::FileOutcome outcome = worldexport::walk_file(file, out, keep, err, "worldpatch");
    // Runs whatever the outcome, so find can also be used on what a walk that stopped early had
    // added.
    store.seal();
    return outcome;
}

}  // namespace worldpatch
