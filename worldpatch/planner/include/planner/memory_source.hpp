// The world file whole in memory, as a source for the WorldStream that the
// section walkers read: the patcher walks the bytes it read once before its
// edits and once after, and never reads the file again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "world/world_stream.hpp"

namespace worldpatch {

class MemorySource final : public world::BlockSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t read(std::uint8_t* dst, std::size_t n, int& error) override;
    int seek(std::uint64_t position) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::uint64_t position_ = 0;  // may lie past the end, as a file's may
};

}  // namespace worldpatch
