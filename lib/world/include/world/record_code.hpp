// Every record of a section starts with a one-byte code. The code is held in
// 16 bits so that the end of the file (-1) is a value of its own; printed in
// hexadecimal it shows as the 16-bit pattern ffff.
#pragma once

#include <cstdint>

namespace world {

using RecordCode = std::int16_t;

inline constexpr RecordCode kEndOfFile = -1;

namespace code {
inline constexpr RecordCode filler = 0;
inline constexpr RecordCode skip = 1;       // placement section
inline constexpr RecordCode placement = 3;  // placement section
inline constexpr RecordCode station = 4;    // VOR and NDB sections
inline constexpr RecordCode atis = 4;       // ATIS section
inline constexpr RecordCode course = 5;     // VOR section
inline constexpr RecordCode brk = 0x15;     // VOR, NDB and ATIS sections
}  // namespace code

inline unsigned code_as_hex16(RecordCode c) { return static_cast<std::uint16_t>(c); }

}  // namespace world
