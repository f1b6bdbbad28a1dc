// The patch of a world held in memory by an edits file, checked whole before
// and after it is made:
// 1. the world is walked as the export walks it, and the records it hands
//    on are held in a store (planner/record_store.hpp): those the edits
//    name, when the edits are small enough to be read twice, and every
//    record otherwise;
// 2. the rows are read one at a time: each names its record by kind and
//    offset, and every cell is read as a value of its field and compared
//    with what the record holds. A row that gives every value as the record
//    holds it leaves only a mark on the record (the row's line and which
//    fields it gave); values that differ are kept for the record. A field
//    given two different values by two rows is refused;
// 3. each value that differs from the record's is encoded into the bytes of
//    its field (planner/record_patch.hpp), and the record as it will read
//    back is noted;
// 4. the patched bytes are walked again: the changed records must read back
//    as noted, and every other record exactly as before, in the same order
//    (a world whose records share bytes would otherwise change a record no
//    edit named).
// So the memory of a patch is that of the world and its records, and of the
// values that change them; an edits file larger than the caller's bound is
// never held whole, however large. Any refusal leaves the bytes partly
// patched: the caller writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "edits/edit_row.hpp"
#include "edits/edits_input.hpp"
#include "planner/change_line.hpp"
#include "planner/rounded_values.hpp"
#include "print/output.hpp"
#include "walk/record_walk.hpp"

namespace worldpatch {

// How many refusals a patch keeps whole; the rest are counted.
inline constexpr std::size_t kRefusalsKept = 100;

struct PatchResult {
    // How the walk of the world as read ended: damage there is reported on
    // err and does not stop the patch of the records that were read.
    walk::FileOutcome outcome = walk::FileOutcome::whole;
    // The first kRefusalsKept refusals, in the order of their lines (those
    // of a second walk in the order of the records); refusal_count counts
    // them all.
    std::vector<EditsRefusal> refusals;
    std::size_t refusal_count = 0;
    ChangeText changes;  // in the order of the records
    // How many given values were kept past the row that gave them: those
    // that differ from the record's, and those a later row gave a record
    // that an earlier row named. The unedited export fed back keeps none.
    std::size_t values_kept = 0;
    // Values given otherwise than the export writes them that change
    // nothing, as they are stored as the records hold them already.
    RoundedValues rounded;
    // Rows that carry no digest, matched to their records by offset and
    // kind alone; rows whose file names another world than the one patched
    // (by its base name), and the first such name.
    std::size_t rows_without_digest = 0;
    std::size_t rows_from_other_file = 0;
    std::string other_file;
};

// Edits that end within edits_held bytes are held whole and read twice, so
// that only the records they name are held; larger edits are read once, and
// every record of the world is held. Either way the result is the same.
//
// A row names its record by offset and kind; one that carries the record's
// digest (as the export writes it) must find a record with that digest
// there, or it was exported from another version of the world and is
// refused. A row whose file names another world than world_path (by base
// name) is taken when its digest matches, and refused without one unless
// any_file.
PatchResult patch_world(std::vector<std::uint8_t>& bytes, const char* world_path, EditsInput& edits,
                        std::size_t edits_held, const print::Output& out, std::FILE* err, bool any_file = false);

}  // namespace worldpatch
