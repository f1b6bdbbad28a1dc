// Little-endian fields, read and written. Every multi-byte integer of a world
// file is stored low byte first; fields are assembled from bytes and taken
// apart into bytes by shifts so the host's byte order and alignment never
// matter.
#pragma once

#include <cstdint>

namespace world {

inline std::uint16_t le_u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void put_le_u16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::uint32_t le_u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Two's complement reinterpretation; well defined since C++20.
inline std::int32_t le_s32(const std::uint8_t* p) { return static_cast<std::int32_t>(le_u32(p)); }

inline std::int8_t s8(const std::uint8_t* p) { return static_cast<std::int8_t>(p[0]); }

inline void put_s8(std::uint8_t* p, std::int8_t value) { p[0] = static_cast<std::uint8_t>(value); }

}  // namespace world
