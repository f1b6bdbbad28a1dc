// What a comparison found, counted.
#pragma once

#include <cstdint>

namespace worlddiff {

struct DiffCounts {
    std::uint64_t changed = 0;
    std::uint64_t added = 0;
    std::uint64_t removed = 0;
    std::uint64_t unchanged = 0;

    bool any() const { return changed + added + removed > 0; }
};

}  // namespace worlddiff
