#include "planner/refusal_list.hpp"

#include <algorithm>
#include <utility>

namespace worldpatch {

void RefusalList::add(EditsRefusal refusal) {
    ++count_;
    if (kept_ == 0) return;
    // After those of its line already kept, as a stable sort would put it;
    // one past the last kept is dropped, or pushes the last one out.
    const bool full = refusals_.size() == kept_;
    if (full && refusal.line >= refusals_.back().line) return;
    const auto place = std::upper_bound(refusals_.begin(), refusals_.end(), refusal.line,
                                        [](std::size_t line, const EditsRefusal& r) { return line < r.line; }) -
                       refusals_.begin();
    if (full) refusals_.pop_back();
    refusals_.insert(refusals_.begin() + place, std::move(refusal));
}

}  // namespace worldpatch
