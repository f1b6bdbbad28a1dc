// One walk of a world held in memory, through the export's own run of the
// section walkers and its consumer (walk/record_walk.hpp): the same records,
// the same values and the same damage reports as worldexport gives for the
// file. walk_world keeps the records named in `named` whole and puts every
// other record into a digest; hold_world keeps records in a store, every
// record or those named.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "planner/held_record.hpp"
#include "planner/record_store.hpp"
#include "print/output.hpp"
#include "walk/record_walk.hpp"

namespace worldpatch {

struct WorldRecords {
    worldexport::FileOutcome outcome = worldexport::FileOutcome::whole;
    std::map<RecordKey, HeldRecord> named;
    RecordDigest others;
};

// Damage is reported on err as worldpatch's (nothing with err null). out is
// only asked whether it failed, which ends a walk early, as in the export.
WorldRecords walk_world(std::span<const std::uint8_t> bytes, const char* path, const std::set<RecordKey>& named,
                        const print::Output& out, std::FILE* err);

// Records go into the store when `named` is null or holds their key (it is
// sorted), and into `others` otherwise. The store comes back sealed, for
// records to be found in it by key.
worldexport::FileOutcome hold_world(std::span<const std::uint8_t> bytes, const char* path,
                                    const std::vector<RecordKey>* named, RecordStore& store, RecordDigest& others,
                                    const print::Output& out, std::FILE* err);

}  // namespace worldpatch
