// Whether two paired records hold the same values: the fields of the
// export's table that hold values, not those that identify the record
// (where it lies, what its bytes are), so that a record moved in the file,
// or one whose uninterpreted bytes differ, is unchanged. The kind is one on
// both sides of a pair.
#pragma once

#include "records/export_record.hpp"

namespace worlddiff {

using records::ExportRecord;

bool same_values(const records::ExportRecord& a, const records::ExportRecord& b);

}  // namespace worlddiff
