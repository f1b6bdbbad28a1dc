/*
 * Turns the raw header bytes into the section offsets, VOR channel range and NDB end that the
 * section readers steer by.
 */
#include "world/world_header.hpp"

#include "world/byte_order.hpp"

namespace world {

// Values are passed on unchecked: an offset may lie past the end of the file, and the first
// channel may exceed the last.
WorldHeader decode_world_header(const std::array<std::uint8_t, kHeaderSize>& bytes) {
    const std::uint8_t* b = bytes.data();
    WorldHeader h;
    h.vor_section_offset = le_u32(b + header_offset::vor_section_offset);
    h.vor_first_channel = le_u16(b + header_offset::vor_first_channel);
    h.vor_last_channel = le_u16(b + header_offset::vor_last_channel);
    h.placement_section_offset = le_u32(b + header_offset::placement_section_offset);
    h.atis_section_offset = le_u32(b + header_offset::atis_section_offset);
    h.ndb_section_offset = le_u32(b + header_offset::ndb_section_offset);
    h.ndb_section_end = le_u32(b + header_offset::ndb_section_end);
    return h;
}

}  // namespace world
