// JSON Lines: one JSON object per record, each on a line of its own ended
// by LF, every field's key present and null for absent values.
#pragma once

#include "formats/json_value.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace formats {

class JsonlWriter {
public:
    explicit JsonlWriter(print::Output& out) : out_(out) {}

    void begin() {}
    void record(const records::ExportRecord& r);
    void end() {}

private:
    print::Output& out_;
    JsonFieldValues values_;
};

}  // namespace formats
