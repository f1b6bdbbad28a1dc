// One walk of a world held in memory, through the export's own run of the
// section walkers and its consumer (walk/record_walk.hpp): the same records,
// the same values and the same damage reports as worldexport gives for the
// file. What the walk keeps of each record is its keep rule's choice; the
// patcher has two:
// - before the edits: the records the edits may name go into a store, to
//   be found by key (every record, or those the edits name), the others
//   into a digest (KeepInStore);
// - after them, on the patched bytes: the records the edits changed are
//   compared with what was planned as the walk hands them on, and every
//   other one goes into a digest, to be compared with the digest of the records as
//   they were (KeepChanged).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "planner/held_record.hpp"
#include "planner/memory_source.hpp"
#include "planner/record_store.hpp"
#include "print/output.hpp"
#include "walk/record_walk.hpp"
#include "world/world_file.hpp"

namespace worldpatch {

// A keep rule is called with each record the walk hands on and its place in
// the walk (0 for the first).
template <class Keep>
concept KeepRule = requires(Keep& keep, const records::ExportRecord& r, std::uint64_t index) { keep(r, index); };

// Damage is reported on err as worldpatch's (nothing with err null). out is
// only asked whether it failed, which ends a walk early, as in the export.
template <KeepRule Keep>
walk::FileOutcome walk_world(std::span<const std::uint8_t> bytes, const char* path, Keep& keep,
                                    const print::Output& out, std::FILE* err) {
    MemorySource source(bytes);
    world::WorldFile file;
    // A source in memory never fails, so the header is always read.
    file.open(source, path);
    std::uint64_t index = 0;
    auto each = [&](const records::ExportRecord& r) { keep(r, index++); };
    return walk::walk_file(file, out, each, err, "worldpatch");
}

// Records go into the store when `named` is null or holds their key (it is
// sorted), and into `others` otherwise. Seal the store after the walk.
struct KeepInStore {
    const std::vector<RecordKey>* named;
    RecordStore& store;
    RecordDigest& others;

    void operator()(const records::ExportRecord& r, std::uint64_t index) {
        if (named == nullptr || std::binary_search(named->begin(), named->end(), RecordKey{r.kind, r.offset})) {
            store.add(r, index);
        } else {
            others.add(r, index);
        }
    }
};

// The records that check takes (it returns whether the record is one the
// edits changed, and compares it with what was planned) are kept by it;
// every other record goes into `others`.
template <class Check>
struct KeepChanged {
    Check& check;
    RecordDigest others;

    void operator()(const records::ExportRecord& r, std::uint64_t index) {
        if (!check(r, index)) others.add(r, index);
    }
};

}  // namespace worldpatch
