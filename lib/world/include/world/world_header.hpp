// The first 128 bytes of a world file. Only the fields below are read; the
// rest of the header belongs to other programs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace world {

inline constexpr std::size_t kHeaderSize = 128;

namespace header_offset {
inline constexpr std::size_t vor_section_offset = 18;
inline constexpr std::size_t vor_first_channel = 22;
inline constexpr std::size_t vor_last_channel = 24;
inline constexpr std::size_t placement_section_offset = 66;
inline constexpr std::size_t atis_section_offset = 74;
inline constexpr std::size_t ndb_section_offset = 78;
inline constexpr std::size_t ndb_section_end = 102;
}  // namespace header_offset

struct WorldHeader {
    std::uint32_t vor_section_offset = 0;
    std::uint16_t vor_first_channel = 0;
    std::uint16_t vor_last_channel = 0;
    std::uint32_t placement_section_offset = 0;
    std::uint32_t atis_section_offset = 0;
    std::uint32_t ndb_section_offset = 0;
    std::uint32_t ndb_section_end = 0;
};

WorldHeader decode_world_header(const std::array<std::uint8_t, kHeaderSize>& bytes);

// An offset that points into the header itself (0 to 127) is how a file says
// it has no such section.
inline bool section_present(std::uint32_t offset) { return offset >= kHeaderSize; }

}  // namespace world
