// JSON Lines: one JSON object per record, each on a line of its own ended
// by LF, every key present and null for absent values.
#pragma once

#include "print/output.hpp"
#include "encoding/encoded_path.hpp"
#include "records/export_record.hpp"

namespace worldexport {

class JsonlWriter {
public:
    explicit JsonlWriter(print::Output& out) : out_(out) {}

    void begin() {}
    void record(const ExportRecord& r);
    void end() {}

private:
    print::Output& out_;
    EncodedPath path_;
};

}  // namespace worldexport
