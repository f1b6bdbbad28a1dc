// One walk of a world held in memory, through the export's own run of the
// section walkers and its consumer (run/export_run.hpp): the same records,
// the same values and the same damage reports as worldexport gives for the
// file. The records named in `named` are kept whole; every other record
// goes into a digest.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <span>

#include "planner/held_record.hpp"
#include "print/output.hpp"
#include "run/export_run.hpp"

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

}  // namespace worldpatch
