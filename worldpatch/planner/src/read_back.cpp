#include "planner/read_back.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "planner/edits_reading.hpp"
#include "planner/station_move.hpp"
#include "planner/world_walk.hpp"

namespace worldpatch {

namespace {

// What the walk of the patched bytes found of each planned record, by its
// place in the plan.
struct Found {
    bool read_back = false;
    bool as_planned = false;
    // Its change lines in the text made as the walk finds them.
    std::uint64_t lines_begin = 0;
    std::uint64_t lines_end = 0;
};

// The keep rule of the walk of the patched bytes: each planned record is
// compared with its plan, and its change lines made, as the walk hands it on;
// every other record goes into the digest of the others.
class Comparison {
public:
    Comparison(const RecordStore& store, const PatchPlan& plan, ReadBack& back)
        : store_(store), plan_(plan), back_(back), found_(plan.planned.size()) {}

    void operator()(const worldexport::ExportRecord& r, std::uint64_t index) {
        if (!planned(r, index)) others.add(r, index);
    }

    RecordDigest others;
    std::size_t read_back = 0;  // planned records found
    bool lines_in_order = true;  // by the records' keys
    const std::vector<Found>& found() const { return found_; }

private:
    bool planned(const worldexport::ExportRecord& r, std::uint64_t index) {
        const std::size_t place = store_.find(RecordKey{r.kind, r.offset}, hint_);
        if (place == RecordStore::npos) return false;
        hint_ = place + 1;  // the walk mostly hands the records on in the store's order
        const auto p = std::lower_bound(plan_.planned.begin(), plan_.planned.end(), place,
                                        [](const Planned& q, std::size_t at) { return q.place < at; });
        if (p == plan_.planned.end() || p->place != place) return false;
        Found& f = found_[static_cast<std::size_t>(p - plan_.planned.begin())];
        if (f.read_back) return true;
        f.read_back = true;
        ++read_back;
        RecordDigest read;
        read.add(r, index);
        f.as_planned = index == store_.index(place) && read == p->as_planned_digest;
        if (f.as_planned) add_lines(as_read(plan_, *p, store_), r, f);
        return true;
    }

    void add_lines(const worldexport::ExportRecord& before, const worldexport::ExportRecord& after, Found& f) {
        lines_.clear();
        add_change_lines(before, after, lines_);
        if (const std::optional<double> nm = moved_nm(before, after); nm && *nm > kFarMoveNm) ++back_.far_moves;
        if (!lines_.empty()) {
            if (any_lines_ && lines_.front().key < last_key_) lines_in_order = false;
            last_key_ = lines_.front().key;
            any_lines_ = true;
        }
        f.lines_begin = back_.changes.end();
        for (const ChangeLine& line : lines_) back_.changes.add(line);
        f.lines_end = back_.changes.end();
    }

    const RecordStore& store_;
    const PatchPlan& plan_;
    ReadBack& back_;
    std::vector<Found> found_;
    std::vector<ChangeLine> lines_;  // of one record
    bool any_lines_ = false;
    RecordKey last_key_;
    std::size_t hint_ = 0;
};

// The places in the plan in the order of the records' keys: none when
// that is the order of their places, as unless the walk handed them on
// otherwise.
std::vector<std::size_t> plan_by_key(const RecordStore& store, const PatchPlan& plan) {
    auto before = [&](std::size_t a, std::size_t b) {
        return store.key(plan.planned[a].place) < store.key(plan.planned[b].place);
    };
    bool sorted = true;
    for (std::size_t i = 1; i < plan.planned.size() && sorted; ++i) sorted = before(i - 1, i);
    if (sorted) return {};
    std::vector<std::size_t> order(plan.planned.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), before);
    return order;
}

template <class Each>
void each_by_key(const std::vector<std::size_t>& order, std::size_t planned, Each&& each) {
    if (order.empty()) {
        for (std::size_t i = 0; i < planned; ++i) each(i);
    } else {
        for (const std::size_t i : order) each(i);
    }
}

}  // namespace

ReadBack read_back(std::span<const std::uint8_t> bytes, const char* world_path, const RecordStore& store,
                   PatchPlan& plan, worldexport::FileOutcome outcome, const print::Output& out) {
    ReadBack back;
    Comparison comparison(store, plan, back);
    const worldexport::FileOutcome outcome_after = walk_world(bytes, world_path, comparison, out, nullptr);
    const bool others_kept =
        outcome_after == outcome && comparison.others == plan.others && comparison.read_back == plan.planned.size();
    const std::vector<std::size_t> by_key = plan_by_key(store, plan);
    each_by_key(by_key, plan.planned.size(), [&](std::size_t i) {
        if (others_kept && comparison.found()[i].as_planned) return;
        if (back.refusals.size() < kRefusalsKept) {
            back.refusals.push_back({plan.planned[i].line, record_name(store.key(plan.planned[i].place)) +
                                                               ": the record shares its bytes with another record of "
                                                               "the world, which the edit would change too"});
        }
        ++back.refusal_count;
    });
    if (back.refusal_count != 0) {
        back.changes.clear();
        back.far_moves = 0;
        return back;
    }
    // The lines of one record stay in the order of its fields.
    if (!comparison.lines_in_order) {
        ChangeText sorted;
        each_by_key(by_key, plan.planned.size(), [&](std::size_t i) {
            sorted.add_from(back.changes, comparison.found()[i].lines_begin, comparison.found()[i].lines_end);
        });
        back.changes = std::move(sorted);
    }
    return back;
}

}  // namespace worldpatch
