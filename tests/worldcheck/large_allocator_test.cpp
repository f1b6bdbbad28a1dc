// worldcheck's room for large arrays: arrays on either side of the size
// that takes large pages are whole (every element written and read back,
// which the sanitizer build holds to the room taken), grow by copying, and
// are given back the way they were taken.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "checks/large_allocator.hpp"

namespace {

using worldcheck::LargeVector;
using port::kHugePage;

TEST(LargeAllocator, ArraysOfEverySizeAreWholeAndGrow) {
    const std::size_t sizes[] = {1, 4095, kHugePage - 1, kHugePage, kHugePage + 1, 3 * kHugePage + 7};
    for (const std::size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        LargeVector<std::uint8_t> room(bytes);
        for (std::size_t i = 0; i < bytes; ++i) room[i] = static_cast<std::uint8_t>(i * 7 + 3);
        // Grown past the next size, by copying into new room.
        room.resize(bytes * 2 + 1, 0xA5);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < bytes; ++i) wrong += room[i] != static_cast<std::uint8_t>(i * 7 + 3);
        for (std::size_t i = bytes; i < room.size(); ++i) wrong += room[i] != 0xA5;
        EXPECT_EQ(wrong, 0u);
        room.clear();
        room.shrink_to_fit();
    }
}

TEST(LargeAllocator, ElementsLargerThanAByte) {
    // 24-byte elements, as the stations' vectors: the size in bytes, not in
    // elements, decides the pages.
    struct Vector {
        double x, y, z;
    };
    LargeVector<Vector> vectors;
    const std::size_t count = kHugePage / sizeof(Vector) + 5;
    for (std::size_t i = 0; i < count; ++i) vectors.push_back({double(i), -double(i), 0.5});
    ASSERT_EQ(vectors.size(), count);
    EXPECT_EQ(vectors.back().x, double(count - 1));
    EXPECT_EQ(vectors[count / 2].y, -double(count / 2));
}

}  // namespace
