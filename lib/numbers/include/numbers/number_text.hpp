// Numbers as the exports write them: integers as integers, and doubles in
// the shortest form that reads back as the same double (what std::to_chars
// writes without a precision; shortest_double.hpp), so that no value is
// rounded on its way out. A double that holds a whole number (a frequency of
// 100000 kHz) is written as that integer, where to_chars would write the
// shorter 1e+05. The values of a world file are all finite.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "print/digit_lanes.hpp"

#include "numbers/shortest_double.hpp"

namespace numbers {

// The room a number's text may use.
inline constexpr std::size_t kLongestNumber = 48;
static_assert(kLongestNumber >= kShortestDoubleRoom);

// Formats into the sink's own buffer where it lends one (print::Output),
// else through a local one.
template <class Sink, class Format>
void write_formatted(Sink& sink, Format format) {
    constexpr std::size_t kLongest = kLongestNumber;
    if constexpr (requires { sink.room(kLongest); }) {
        char* const at = sink.room(kLongest);
        sink.commit(static_cast<std::size_t>(format(at, at + kLongest) - at));
    } else {
        char digits[kLongest];
        sink.write(digits, static_cast<std::size_t>(format(digits, digits + kLongest) - digits));
    }
}

// An integer as to_chars writes it. Below 10^8 (every count, offset,
// elevation and frequency of a world) its eight digit lanes are worked out
// at once and the leading zeros shifted out, so that no loop counts the
// digits; the eight bytes stored past the digits are scratch in the room.
template <std::integral T>
char* write_integer(char* at, char* last, T value) {
    using Magnitude = std::make_unsigned_t<T>;
    auto magnitude = static_cast<Magnitude>(value);
    if constexpr (std::is_signed_v<T>) {
        if (value < 0) {
            *at++ = '-';
            magnitude = static_cast<Magnitude>(Magnitude{0} - magnitude);
        }
    }
    if (magnitude >= 100000000u) return std::to_chars(at, last, magnitude).ptr;
    const std::uint64_t lanes = print::eight_digit_lanes(static_cast<std::uint32_t>(magnitude));
    // The first digit that is not a zero, the last digit at the latest.
    const int zeros = std::countr_zero((lanes ^ 0x3030303030303030u) | (std::uint64_t{1} << 56)) / 8;
    print::store_lanes(at, lanes >> (8 * zeros));
    return at + (8 - zeros);
}

template <class Sink, std::integral T>
void write_number(Sink& sink, T value) {
    write_formatted(sink, [value](char* first, char* last) { return write_integer(first, last, value); });
}

// Writes a double at `at` (kLongestNumber bytes there) and returns the end
// of its text. Out of line, and given only a pointer, so that a row writer
// that calls it keeps its own cursor in a register rather than in memory.
char* write_double_text(char* at, double value);

template <class Sink>
void write_number(Sink& sink, double value) {
    write_formatted(sink, [value](char* first, char*) { return write_double_text(first, value); });
}

}  // namespace numbers
