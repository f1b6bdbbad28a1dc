// The offsets of a store's records, in the order of the walk, in little
// more than two bytes each: the walk hands a section's records on in the
// order of their bytes, so a group of 32 lies mostly within 64 KiB of its
// first. Each group keeps its first offset whole and the others as 16-bit
// distances from it; a group whose records do not lie so (a section that
// ends inside it and another that begins far away, a long text) keeps its
// 32 offsets whole instead, apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace worldpatch {

class RecordOffsets {
public:
    void push_back(std::uint64_t offset);
    std::uint64_t operator[](std::size_t place) const {
        const std::uint64_t first = firsts_[place / kGroup];
        if ((first & kWhole) != 0) return whole_[static_cast<std::size_t>(first & ~kWhole)][place % kGroup];
        return first + distances_[place];
    }
    std::size_t size() const { return distances_.size(); }

private:
    static constexpr std::size_t kGroup = 32;
    // Set in a group's first offset: the rest of it is the group's place
    // in whole_. A world's offsets are far below 2^63.
    static constexpr std::uint64_t kWhole = std::uint64_t{1} << 63;

    std::deque<std::uint64_t> firsts_;
    std::deque<std::uint16_t> distances_;  // one for each record, 0 in a group kept whole
    std::deque<std::array<std::uint64_t, kGroup>> whole_;
};

}  // namespace worldpatch
