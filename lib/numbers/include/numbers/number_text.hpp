// Numbers as the exports write them: integers as integers, and doubles in
// the shortest form that reads back as the same double (what std::to_chars
// writes without a precision; shortest_double.hpp), so that no value is
// rounded on its way out. A double that holds a whole number (a frequency of
// 100000 kHz) is written as that integer, where to_chars would write the
// shorter 1e+05. The values of a world file are all finite.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>

#include "numbers/shortest_double.hpp"

namespace numbers {

// Formats into the sink's own buffer where it lends one (print::Output),
// else through a local one.
template <class Sink, class Format>
void write_formatted(Sink& sink, Format format) {
    constexpr std::size_t kLongest = 48;
    static_assert(kLongest >= kShortestDoubleRoom);
    if constexpr (requires { sink.room(kLongest); }) {
        char* const at = sink.room(kLongest);
        sink.commit(static_cast<std::size_t>(format(at, at + kLongest) - at));
    } else {
        char digits[kLongest];
        sink.write(digits, static_cast<std::size_t>(format(digits, digits + kLongest) - digits));
    }
}

template <class Sink, std::integral T>
void write_number(Sink& sink, T value) {
    write_formatted(sink, [value](char* first, char* last) { return std::to_chars(first, last, value).ptr; });
}

template <class Sink>
void write_number(Sink& sink, double value) {
    const double magnitude = std::fabs(value);
    // Below 2^53 every whole double is an exact integer; -0 keeps its sign.
    if (value == std::trunc(value) && magnitude < 9007199254740992.0 && !(value == 0 && std::signbit(value))) {
        write_number(sink, static_cast<std::int64_t>(value));
        return;
    }
    write_formatted(sink, [value](char* first, char*) { return write_shortest_double(first, value); });
}

}  // namespace numbers
