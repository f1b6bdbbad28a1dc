#include "planner/read_back.hpp"

#include <optional>

#include "planner/edits_reading.hpp"
#include "planner/world_walk.hpp"

namespace worldpatch {

namespace {

// The keep rule of the walk of the patched bytes: each planned record is
// compared with its plan as the walk hands it on; every other record goes
// into the digest of the others. A planned record found otherwise than
// planned has its word cleared, so that a second record of its key is not
// compared again.
class Comparison {
public:
    Comparison(const RecordStore& store, std::vector<RecordMark>& marks) : store_(store), marks_(marks) {}

    void operator()(const records::ExportRecord& r, std::uint64_t index) {
        if (!planned(r, index)) others.add(r, index);
    }

    RecordDigest others;
    std::size_t read_back = 0;  // planned records found as planned
    RecordDigest found;         // of those

private:
    bool planned(const records::ExportRecord& r, std::uint64_t index) {
        const std::size_t place = store_.find(RecordKey{r.kind, r.offset}, hint_);
        if (place == RecordStore::npos) return false;
        hint_ = place + 1;  // the walk mostly hands the records on in the store's order
        RecordMark& mark = marks_[place];
        if (!mark.edited()) return false;
        if (mark.read_back() || mark.word() == 0) return true;
        RecordDigest read;
        read.add(r, index);
        if (index != store_.index(place) || (read.sum() & RecordMark::kWordMask) != mark.word()) {
            mark.set_word(0);
            return true;
        }
        mark.set_read_back();
        ++read_back;
        found.add(read);
        return true;
    }

    const RecordStore& store_;
    std::vector<RecordMark>& marks_;
    std::size_t hint_ = 0;
};

}  // namespace

ReadBack read_back(std::span<const std::uint8_t> bytes, const char* world_path, const RecordStore& store,
                   std::vector<RecordMark>& marks, const PatchPlan& plan, walk::FileOutcome outcome,
                   const print::Output& out) {
    ReadBack back;
    Comparison comparison(store, marks);
    const walk::FileOutcome outcome_after = walk_world(bytes, world_path, comparison, out, nullptr);
    const bool others_kept = outcome_after == outcome && comparison.others == plan.others &&
                             comparison.read_back == plan.changed && comparison.found == plan.planned;
    for (std::size_t i = 0; i < store.size(); ++i) {
        const std::size_t place = store.in_key_order(i);
        const RecordMark& mark = marks[place];
        if (!mark.edited() || (others_kept && mark.read_back())) continue;
        if (back.refusals.size() < kRefusalsKept) {
            back.refusals.push_back({mark.line(), record_name(store.key(place)) +
                                                      ": the record shares its bytes with another record of the "
                                                      "world, which the edit would change too"});
        }
        ++back.refusal_count;
    }
    if (back.refusal_count == 0) back.far_moves = plan.far_moves;
    return back;
}

}  // namespace worldpatch
