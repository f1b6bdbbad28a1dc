// A finding's fields as the members of a JSON object, shared by JSON Lines
// and GeoJSON's properties.
#pragma once

#include "print/output.hpp"
#include "check_report/finding_row.hpp"

namespace worldcheck {

// Writes "file":...,"offset":..., without the braces.
void write_json_members(print::Output& out, const FindingRow& row);

}  // namespace worldcheck
