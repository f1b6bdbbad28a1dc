// A number as an edits file writes it: what the export writes (an integer,
// or the shortest form of a double, "1e-07" included) and any other decimal
// that names a finite double. A blank, a leading '+', hexadecimal, "NaN",
// "inf" and a number past the range of a double ("1e999") do not parse; -0
// parses as zero with its sign, which every comparison takes as zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "encoders/encoded.hpp"

namespace worldpatch {

Encoded<double> parse_edit_number(std::string_view text);

// A record offset: decimal digits only.
Encoded<std::uint64_t> parse_edit_offset(std::string_view text);

}  // namespace worldpatch
