// The fourth step of a patch: the patched bytes walked again. The changed
// records must read back as planned, and every other record as it was, in
// the same order (a world whose records share bytes would otherwise change a
// record no edit named). Each changed record is compared as the walk hands
// it on (the first of its key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "edits/edit_row.hpp"
#include "planner/patch_plan.hpp"
#include "planner/record_mark.hpp"
#include "planner/record_store.hpp"
#include "print/output.hpp"
#include "walk/record_walk.hpp"

namespace worldpatch {

struct ReadBack {
    // Records that do not read back as planned, or whose edits changed
    // another record: the first kRefusalsKept, in the order of their keys,
    // and the count of them all.
    std::vector<EditsRefusal> refusals;
    std::size_t refusal_count = 0;
    std::size_t far_moves = 0;  // the plan's, when nothing is refused
};

// outcome: how the walk of the world as read ended, which the walk of the
// patched bytes must end alike. The marks of the records found as planned
// are set read back.
ReadBack read_back(std::span<const std::uint8_t> bytes, const char* world_path, const RecordStore& store,
                   std::vector<RecordMark>& marks, const PatchPlan& plan, walk::FileOutcome outcome,
                   const print::Output& out);

}  // namespace worldpatch
