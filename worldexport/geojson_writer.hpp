// GeoJSON (RFC 7946): one FeatureCollection, written feature by feature as
// the records come, so that memory stays flat however large the files. The
// VOR and NDB stations are Point features at [longitude, latitude] with the
// other fields as properties; placement and ATIS texts have no position and
// are left out. One feature to a line, lines ended by LF.
#pragma once

#include "world/output.hpp"
#include "worldexport/encoded_path.hpp"
#include "worldexport/export_record.hpp"

namespace worldexport {

class GeojsonWriter {
public:
    explicit GeojsonWriter(world::Output& out) : out_(out) {}

    void begin();
    void record(const ExportRecord& r);
    void end();

private:
    world::Output& out_;
    EncodedPath path_;
    bool first_ = true;
};

}  // namespace worldexport
