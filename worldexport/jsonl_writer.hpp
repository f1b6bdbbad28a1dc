// JSON Lines: one JSON object per record, each on a line of its own ended
// by LF, every key present and null for absent values.
#pragma once

#include "world/output.hpp"
#include "worldexport/encoded_path.hpp"
#include "worldexport/export_record.hpp"

namespace worldexport {

class JsonlWriter {
public:
    explicit JsonlWriter(world::Output& out) : out_(out) {}

    void begin() {}
    void record(const ExportRecord& r);
    void end() {}

private:
    world::Output& out_;
    EncodedPath path_;
};

}  // namespace worldexport
