// The patch of a world held in memory by an edits file, checked whole before
// and after it is made, in four steps that each hand the next what it found:
// 1. the world is walked as the export walks it, and the records it hands
//    on are held in a store (planner/record_store.hpp): those the edits
//    name, when the edits are small enough to be read twice, and every
//    record otherwise;
// 2. the rows are read against the store (planner/edits_reading.hpp);
// 3. the values kept are encoded into the bytes (planner/patch_plan.hpp);
// 4. the patched bytes are walked again and compared with the plan
//    (planner/read_back.hpp); the change lines are made as they are printed
//    (planner/patch_changes.hpp).
// So the memory of a patch is that of the world, sixteen bytes of each of
// its records (twelve of its mark, four of the store), and the values that
// change them; an edits file larger than the caller's bound is never held
// whole, however large. Any refusal leaves the bytes partly patched: the
// caller writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edits/edit_row.hpp"
#include "edits/edits_input.hpp"
#include "planner/edits_reading.hpp"
#include "planner/original_bytes.hpp"
#include "planner/patch_changes.hpp"
#include "planner/rounded_values.hpp"
#include "print/output.hpp"
#include "walk/record_walk.hpp"

namespace worldpatch {

struct PatchResult {
    // How the walk of the world as read ended: damage there is reported on
    // err and does not stop the patch of the records that were read.
    walk::FileOutcome outcome = walk::FileOutcome::whole;
    // The first kRefusalsKept refusals, in the order of their lines (those
    // of a second walk in the order of the records); refusal_count counts
    // them all.
    std::vector<EditsRefusal> refusals;
    std::size_t refusal_count = 0;
    PatchChanges changes;  // in the order of the records' keys
    // How many given values were kept past the row that gave them: those
    // that differ from the record's, and those a later row gave a record
    // that an earlier row named. The unedited export fed back keeps none.
    std::size_t values_kept = 0;
    // Values given otherwise than the export writes them that change
    // nothing, as they are stored as the records hold them already.
    RoundedValues rounded;
    // Rows that carry no digest, matched to their records by offset and
    // kind alone; rows taken whose file names another world than the one
    // patched (by its base name), and the first such name.
    std::size_t rows_without_digest = 0;
    std::size_t rows_from_other_file = 0;
    std::string other_file;
    // Rows of other worlds left out, as other rows name the world patched:
    // how many, and "36 rows of WORLD4.SCX".
    std::size_t rows_left_out = 0;
    std::string left_out;
    // Stations moved farther than kFarMoveNm (planner/station_move.hpp).
    std::size_t far_moves = 0;
    // The errno value of a second reading of the edits that failed.
    int edits_error = 0;
};

// Reads the edits again from their start, handing them to read; returns 0,
// or the errno value of an opening or reading that failed.
using ReadEditsAgain = std::function<int(const std::function<void(EditsInput&)>& read)>;

// original: the bytes as read, which the patch reads the changed records
// from again; without it, a copy of them is made when something changes.
//
// Edits that end within edits_held bytes are held whole and read twice, so
// that only the records they name are held; larger edits are read once, and
// every record of the world is held. Either way the result is the same.
//
// A row names its record by offset and kind; one that carries the record's
// digest (as the export writes it) must find a record with that digest
// there, or it was exported from another version of the world and is
// refused. When some rows name world_path's file (by base name), the rows
// that name other worlds are left out, so that each world of a joint export
// takes its own rows; when none does, a row whose file names another world
// is taken when its digest matches, and refused without one unless
// any_file. Telling them apart so reads the edits twice where rows of
// other worlds come: from memory when they are held, else through
// read_again; without it, rows of other worlds are never left out.
PatchResult patch_world(std::vector<std::uint8_t>& bytes, const char* world_path, EditsInput& edits,
                        std::size_t edits_held, const print::Output& out, std::FILE* err, bool any_file = false,
                        const ReadEditsAgain& read_again = {}, std::unique_ptr<OriginalBytes> original = nullptr);

}  // namespace worldpatch
