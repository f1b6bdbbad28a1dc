// A double as std::to_chars writes it without a format or a precision: the
// shortest decimal that reads back as the same double (shortest_decimal),
// in fixed notation ("0.00015", "1234.5", "123456789012345683968") or
// scientific ("1e-07", "1.2345678901234569e+23"), whichever is shorter, a
// tie going to fixed. Fixed notation of a whole number of 2^53 and above
// gives the double's exact value, as to_chars does, rather than the shortest
// digits padded with zeros.
#pragma once

#include <cstddef>

namespace numbers {

// -2.2250738585072014e-308 is the longest text.
inline constexpr std::size_t kShortestDoubleLongest = 24;
// The bytes from `at` that the writer may use: past the end of the text it
// leaves scratch, so that it can move digits in fixed-size pieces.
inline constexpr std::size_t kShortestDoubleRoom = 40;

// Writes a finite double at `at` (kShortestDoubleRoom bytes there) and
// returns the end of its text.
char* write_shortest_double(char* at, double value);

}  // namespace numbers
