// How far an edit moves a station: the great-circle distance between its
// position as read and as patched, on the Earth's sphere on which
// worldcheck and worlddiff measure (sphere/sphere.hpp), and told as
// worlddiff tells a move.
#pragma once

#include <optional>
#include <string>

#include "records/export_record.hpp"

namespace worldpatch {

// Beyond this, worlddiff no longer pairs a station with itself by kind and
// ident: a move that far is more often a slip of a sign or a digit than a
// station moved.
inline constexpr double kFarMoveNm = 30.0;

// The distance, or nothing when the position is the same or either record
// has none.
std::optional<double> moved_nm(const records::ExportRecord& before, const records::ExportRecord& after);

// " (moved 1,054.3 NM)".
std::string moved_note(double nm);

}  // namespace worldpatch
