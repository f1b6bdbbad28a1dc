// Record layouts of the sections the listers read. Offsets count from the
// first byte after the record code. Records are decoded field by field from
// their byte buffers; bytes not named here are not interpreted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/byte_order.hpp"
#include "world/coord24.hpp"
#include "world/text_field.hpp"

namespace world {

inline constexpr std::size_t kIdentifierWidth = 5;
inline constexpr std::size_t kNameWidth = 24;

// The texts of a decoded record view its byte buffer, which must outlive it.

// Code 4 of the VOR section: one station of the current channel's run.
struct VorRecord {
    static constexpr std::size_t size = 43;
    static constexpr std::size_t latitude_at = 4;
    static constexpr std::size_t longitude_at = 7;
    static constexpr std::size_t elevation_at = 10;
    static constexpr std::size_t identifier_at = 14;
    static constexpr std::size_t name_at = 19;
    using Bytes = std::array<std::uint8_t, size>;

    Coord24 latitude;
    Coord24 longitude;
    std::uint16_t elevation_m;
    std::string_view identifier;
    std::string_view name;

    static VorRecord decode(const Bytes& b) {
        return VorRecord{read_coord24(&b[latitude_at]), read_coord24(&b[longitude_at]),
                         le_u16(&b[elevation_at]), fixed_text(&b[identifier_at], kIdentifierWidth),
                         fixed_text(&b[name_at], kNameWidth)};
    }
};

// Code 5 of the VOR section: a station that also carries a course, stored as
// a course plus a correction, both angles.
struct CourseRecord {
    static constexpr std::size_t size = 53;
    static constexpr std::size_t course_correction_at = 1;
    static constexpr std::size_t latitude_at = 4;
    static constexpr std::size_t longitude_at = 7;
    static constexpr std::size_t elevation_at = 10;
    static constexpr std::size_t course_at = 12;
    static constexpr std::size_t identifier_at = 14;
    static constexpr std::size_t name_at = 19;
    using Bytes = std::array<std::uint8_t, size>;

    std::uint16_t course_correction;
    Coord24 latitude;
    Coord24 longitude;
    std::uint16_t elevation_m;
    std::uint16_t course;
    std::string_view identifier;
    std::string_view name;

    static CourseRecord decode(const Bytes& b) {
        return CourseRecord{le_u16(&b[course_correction_at]), read_coord24(&b[latitude_at]),
                            read_coord24(&b[longitude_at]),   le_u16(&b[elevation_at]),
                            le_u16(&b[course_at]),            fixed_text(&b[identifier_at], kIdentifierWidth),
                            fixed_text(&b[name_at], kNameWidth)};
    }
};

// Code 4 of the NDB section. The frequency is BCD: four digits of whole
// kilohertz and one digit of tenths in the low nibble of the next byte.
struct NdbRecord {
    static constexpr std::size_t size = 41;
    static constexpr std::size_t frequency_khz_at = 0;
    static constexpr std::size_t frequency_tenths_at = 2;
    static constexpr std::size_t latitude_at = 3;
    static constexpr std::size_t longitude_at = 6;
    static constexpr std::size_t elevation_at = 9;
    static constexpr std::size_t identifier_at = 12;
    static constexpr std::size_t name_at = 17;
    using Bytes = std::array<std::uint8_t, size>;

    std::uint16_t frequency_khz_bcd;
    std::uint8_t frequency_tenths_bcd;
    Coord24 latitude;
    Coord24 longitude;
    std::uint16_t elevation_m;
    std::string_view identifier;
    std::string_view name;

    static NdbRecord decode(const Bytes& b) {
        return NdbRecord{le_u16(&b[frequency_khz_at]),
                         static_cast<std::uint8_t>(b[frequency_tenths_at] & 0x0F),
                         read_coord24(&b[latitude_at]),
                         read_coord24(&b[longitude_at]),
                         le_u16(&b[elevation_at]),
                         fixed_text(&b[identifier_at], kIdentifierWidth),
                         fixed_text(&b[name_at], kNameWidth)};
    }
};

// Code 21: ends a run of stations. Its body is not interpreted; in the VOR
// section its position decides the channel of the next run.
struct BreakRecord {
    static constexpr std::size_t size = 8;
    using Bytes = std::array<std::uint8_t, size>;
};

// Records of variable size: a fixed head holding the length of the whole
// record (code byte included), then a tail of length - 1 - head size bytes.
struct SkipRecord {
    static constexpr std::size_t head_size = 6;
    static constexpr std::size_t length_at = 0;
    using Head = std::array<std::uint8_t, head_size>;
};

struct PlacementRecord {
    static constexpr std::size_t head_size = 26;
    static constexpr std::size_t length_at = 0;
    using Head = std::array<std::uint8_t, head_size>;
};

// The ATIS frequency is 1xx.yy MHz, the xx and yy stored as BCD bytes.
struct AtisRecord {
    static constexpr std::size_t head_size = 15;
    static constexpr std::size_t frequency_hundredths_at = 0;
    static constexpr std::size_t frequency_units_at = 1;
    static constexpr std::size_t length_at = 9;
    using Head = std::array<std::uint8_t, head_size>;
};

// The u16 length of a sized record, counting the code byte.
template <class Record>
std::uint16_t record_length(const typename Record::Head& head) {
    return le_u16(&head[Record::length_at]);
}

}  // namespace world
