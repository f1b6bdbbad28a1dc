// The values of an exported record, computed from the stored fields at full
// precision. The listings' printer conventions (3.28 ft per metre, 182.0455
// units per degree, elevation limits, BCD digits printed as hexadecimal)
// stay in the listings; an export gives what the fields mean.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace records {

// Metres to feet at the exact 0.3048 m per foot, to the nearest foot.
std::int64_t elevation_feet(std::uint16_t metres);

// The course is stored as a course plus a correction; the sum wraps at a
// full turn of 65536 units.
double course_degrees(std::uint16_t course, std::uint16_t correction);

// Channel c of the VOR band is 108.00 MHz + c x 50 kHz; the band ends at
// channel 199, and a channel past it has no frequency.
std::optional<double> vor_frequency_khz(std::uint32_t channel);

// Four BCD digits of whole kilohertz and one of tenths (0x0344 and 5 are
// 344.5 kHz); absent when a digit is above 9.
std::optional<double> ndb_frequency_khz(std::uint16_t khz_bcd, std::uint8_t tenths_bcd);

// 1uu.hh MHz from two BCD bytes, in kHz (0x27 and 0x50 are 127500); absent
// when a digit is above 9.
std::optional<double> atis_frequency_khz(std::uint8_t units_bcd, std::uint8_t hundredths_bcd);

// A fixed-width text (already cut at its first zero byte) without its
// trailing blanks.
std::string_view without_trailing_blanks(std::string_view text);

}  // namespace records
