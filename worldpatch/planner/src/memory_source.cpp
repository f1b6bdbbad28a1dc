/*
 * Serves bytes in memory as a source: read copies from the current position and advances it; seek
 * may pass the end, where read gives 0.
 */
#include "planner/memory_source.hpp"

#include <algorithm>
#include <cstring>

namespace worldpatch {

std::size_t MemorySource::read(std::uint8_t* dst, std::size_t n, int&) {
    if (position_ >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - position_);
    std::memcpy(dst, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

int MemorySource::seek(std::uint64_t position) {
    position_ = position;
    return 0;
}

}  // namespace worldpatch
