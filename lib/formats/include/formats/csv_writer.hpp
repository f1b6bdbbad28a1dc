// CSV (RFC 4180): one header row for the whole run, then one row per
// record; every row ends in CR LF. Absent values are empty fields.
#pragma once

#include "encoding/encoded_path.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace formats {

class CsvWriter {
public:
    explicit CsvWriter(print::Output& out) : out_(out) {}

    void begin();
    void record(const records::ExportRecord& r);
    void end() {}

private:
    print::Output& out_;
    encoding::EncodedPath path_;
};

}  // namespace formats
