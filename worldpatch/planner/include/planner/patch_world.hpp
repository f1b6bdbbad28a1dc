// The patch of a world held in memory by an edits file, checked whole before
// and after it is made:
// 1. every row names its record by kind and offset;
// 2. the world is walked as the export walks it, keeping the named records;
// 3. every cell of every row is read as a value of its field and compared
//    with what the record holds; rows that name one record are merged, and
//    two that give one field different values are refused;
// 4. each value that differs from the record's is encoded into the bytes of
//    its field (planner/record_patch.hpp), and the record as it will read
//    back is noted;
// 5. the patched bytes are walked again: the named records must read back
//    as noted, and every other record exactly as before, in the same order
//    (a world whose records share bytes would otherwise change a record no
//    edit named).
// Any refusal leaves the bytes partly patched: the caller writes nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "edits/edit_row.hpp"
#include "planner/change_line.hpp"
#include "print/output.hpp"
#include "run/export_run.hpp"

namespace worldpatch {

struct PatchResult {
    // How the walk of the world as read ended: damage there is reported on
    // err and does not stop the patch of the records that were read.
    worldexport::FileOutcome outcome = worldexport::FileOutcome::whole;
    std::vector<EditsRefusal> refusals;  // in the order of their lines
    std::vector<ChangeLine> changes;     // in the order of the records
};

// The edits are taken over, so that each row's memory goes back once it is
// merged.
PatchResult patch_world(std::vector<std::uint8_t>& bytes, const char* world_path, EditsFile edits,
                        const print::Output& out, std::FILE* err);

}  // namespace worldpatch
