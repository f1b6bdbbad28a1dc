// The store's offsets kept as a group's first and 16-bit distances from
// it: every offset given must come back, whatever the walk's order, at the
// edges of a distance's reach, across groups, and past 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "planner/record_offsets.hpp"

namespace {

struct OffsetsCase {
    std::string name;
    std::vector<std::uint64_t> offsets;
};

// n records of `step` bytes from `first`.
std::vector<std::uint64_t> run(std::uint64_t first, std::uint64_t step, std::size_t n) {
    std::vector<std::uint64_t> offsets;
    for (std::size_t i = 0; i < n; ++i) offsets.push_back(first + i * step);
    return offsets;
}

std::vector<std::uint64_t> joined(std::vector<std::uint64_t> a, const std::vector<std::uint64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PatchRecordOffsets, EveryOffsetComesBack) {
    const std::uint64_t past_32_bits = std::uint64_t{5} << 32;
    const std::vector<OffsetsCase> cases = {
        {"one record", {17}},
        {"records back to back, over several groups", run(40, 45, 200)},
        {"the last distance a group reaches, 65,535", {100, 100 + 0xFFFF, 100 + 0xFFFF}},
        {"one byte past it", joined({100, 100 + 0x10000}, run(100 + 0x10001, 45, 40))},
        {"a section that begins before the group's first", joined(run(90000, 45, 10), run(12, 45, 60))},
        {"a long text in the middle of a group", joined(run(0, 40, 5), run(200000, 40, 70))},
        {"a group kept whole, then one that is not", joined(joined(run(0, 40, 31), {1u << 20}), run(1u << 21, 40, 33))},
        {"offsets past 32 bits", joined(run(past_32_bits - 90, 45, 40), run(past_32_bits + (1u << 30), 45, 40))},
        {"one record of each group far from the others", [] {
             std::vector<std::uint64_t> offsets;
             for (std::uint64_t i = 0; i < 128; ++i) offsets.push_back(i % 32 == 7 ? 1000000 + i : 40 * i);
             return offsets;
         }()},
    };
    for (const OffsetsCase& c : cases) {
        worldpatch::RecordOffsets offsets;
        for (const std::uint64_t offset : c.offsets) offsets.push_back(offset);
        ASSERT_EQ(offsets.size(), c.offsets.size()) << c.name;
        for (std::size_t place = 0; place < c.offsets.size(); ++place) {
            EXPECT_EQ(offsets[place], c.offsets[place]) << c.name << ", place " << place;
        }
    }
}

}  // namespace
