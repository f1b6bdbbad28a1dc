// The third step of a patch: the values kept for each record are encoded
// into the bytes of its fields (planner/record_patch.hpp), record by record
// in the order of the store, and what the record will read back as is noted
// in its mark, as a digest of its values at its place in the walk. The
// records as they were are read again from the world's bytes as read
// (planner/original_bytes.hpp), so that a patch holds no copy of them.
// Every record the edits leave as it was goes into one digest, to be found
// again by the walk of the patched bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "planner/change_text.hpp"
#include "planner/edits_reading.hpp"
#include "planner/held_record.hpp"
#include "planner/original_bytes.hpp"
#include "planner/record_store.hpp"
#include "planner/rounded_values.hpp"

namespace worldpatch {

struct PatchPlan {
    RecordDigest others;      // of every record the edits leave as it was
    // Of every record as planned: a mark holds 40 bits of each one's
    // digest, and the walk of the patched bytes must find the whole words
    // too, summed, so that a record read back otherwise than planned passes
    // only when both its 40 bits and the sum of 64 agree by chance.
    RecordDigest planned;
    std::size_t changed = 0;  // records whose marks are left edited
    // Of those, stations moved farther than kFarMoveNm
    // (planner/station_move.hpp).
    std::size_t far_moves = 0;
};

// Encodes the values that read kept into bytes. The values are checked even
// after refusals, so that every refused row is told; refusals go into
// read.refusals, values stored as the records hold them already into
// rounded. A record whose values the edits leave as they were is no longer
// edited. not_held: the digest of the records the store does not hold.
// The change lines of the records changed go into text, when there is one
// (the store walked in the order of the keys).
PatchPlan plan_patch(std::vector<std::uint8_t>& bytes, const RecordStore& store, EditsRead& read,
                     const RecordDigest& not_held, OriginalBytes& original, RoundedValues& rounded,
                     ChangeText* text);

// A record of the store as it was read, from the original bytes, its digest
// left out (planner/record_store.hpp); nothing when they are no longer
// there.
std::optional<HeldRecord> as_read(const RecordStore& store, std::size_t place, OriginalBytes& original);

}  // namespace worldpatch
