#include "world/sections_within.hpp"

#include <algorithm>
#include <array>

namespace world {

std::optional<std::uint64_t> size_when_no_section_within(WorldFile& file) {
    const WorldHeader& header = file.header();
    std::optional<std::uint32_t> first;
    for (const std::uint32_t offset : std::array{header.vor_section_offset, header.ndb_section_offset,
                                                 header.placement_section_offset, header.atis_section_offset}) {
        if (section_present(offset)) first = first ? std::min(*first, offset) : offset;
    }
    if (!first) return std::nullopt;
    WorldStream& stream = file.stream();
    // Opening read the header: a file shorter than it ended there.
    std::uint64_t size = stream.tell();
    if (size == kHeaderSize) {
        size += stream.skip(*first - kHeaderSize);
        // A section starts inside the file when its first byte is there.
        if (size == *first && stream.read_code() != kEndOfFile) return std::nullopt;
    }
    if (stream.error()) return std::nullopt;
    return size;
}

}  // namespace world
