/*
 * Appends record offsets in groups of kGroup, each keeping its first offset in full and the others
 * as 16-bit distances from it where they fit.
 */
#include "planner/record_offsets.hpp"

namespace worldpatch {

void RecordOffsets::push_back(std::uint64_t offset) {
    const std::size_t place = distances_.size();
    const std::size_t in_group = place % kGroup;
    if (in_group == 0) {
        firsts_.push_back(offset);
        distances_.push_back(0);
        return;
    }
    std::uint64_t& first = firsts_.back();
    // After a first of 1000, 66535 still fits; 66536 or 999 turns the group whole.
    if ((first & kWhole) == 0 && offset >= first && offset - first <= 0xFFFFu) {
        distances_.push_back(static_cast<std::uint16_t>(offset - first));
        return;
    }
    if ((first & kWhole) == 0) {
        // The group's offsets so far, whole.
        std::array<std::uint64_t, kGroup> group{};
        for (std::size_t i = 0; i < in_group; ++i) group[i] = first + distances_[place - in_group + i];
        whole_.push_back(group);
        // The word now holds an index into whole_, marked by kWhole.
        first = kWhole | (whole_.size() - 1);
    }
    whole_[static_cast<std::size_t>(first & ~kWhole)][in_group] = offset;
    distances_.push_back(0);
}

}  // namespace worldpatch
