// The third step of a patch: each value kept for a record that differs from
// the record's own is encoded into the bytes of its field
// (planner/record_patch.hpp), and the record as it will read back is noted,
// as little as tells what it was and how it will read back: the bytes it was
// read from, copied before any edit writes into the world's (the store gives
// its values again from them), and a digest of its values as planned, at its
// place in the walk. Every record the edits leave as it was goes into one
// digest, to be found again by the walk of the patched bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "planner/edits_reading.hpp"
#include "planner/held_record.hpp"
#include "planner/record_store.hpp"
#include "planner/rounded_values.hpp"

namespace worldpatch {

// Copies of records' bytes, in blocks small enough to be made from the room
// that the given values free as they go into the world's bytes (a block as
// large as the world would take room of its own). A record is never split:
// one larger than a block has a block of its own.
class ByteCopies {
public:
    // Where the copy is, for at().
    std::size_t add(const std::uint8_t* bytes, std::size_t n);
    std::span<const std::uint8_t> at(std::size_t where, std::size_t n) const {
        return {blocks_[where / kPlaces].data() + where % kPlaces, n};
    }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 14;
    // A place in a block, which holds at most 65,535 bytes more than kBlock
    // (a record's length is 16 bits).
    static constexpr std::size_t kPlaces = std::size_t{1} << 17;
    std::vector<std::vector<std::uint8_t>> blocks_;
};

// A record that the edits change.
struct Planned {
    static constexpr std::size_t held = static_cast<std::size_t>(-1);
    std::size_t place;  // in the store
    std::size_t line;   // of the first row naming it
    // Where its bytes as read are in the copies (ByteCopies), and how
    // many; `held` for a record the store holds whole, whose view the edits
    // leave alone.
    std::size_t as_read_at;
    std::size_t as_read_size;
    RecordDigest as_planned_digest{};
    bool changes = false;
};

struct PatchPlan {
    std::deque<Planned> planned;  // by place in the store; those that change
    ByteCopies as_read;           // the bytes of the records planned, as read
    RecordDigest others;          // of every other record
};

// Encodes the values that read kept into bytes, and empties read.kept as it
// goes. The values are checked even after refusals, so that every refused
// row is told; refusals go into read.refusals, values stored as the records
// hold them already into rounded. not_held: the digest of the records the
// store does not hold.
PatchPlan plan_patch(std::vector<std::uint8_t>& bytes, const RecordStore& store, EditsRead& read,
                     const RecordDigest& not_held, RoundedValues& rounded);

// A planned record's values as read, viewing the store's buffers (valid until
// the store's next view).
worldexport::ExportRecord as_read(const PatchPlan& plan, const Planned& p, const RecordStore& store);

}  // namespace worldpatch
