// GeoJSON text sequences (RFC 8142, GDAL's GeoJSONSeq): the features of the
// GeoJSON collection, the same ones with the same properties, each a JSON
// text of its own, preceded by the record separator 0x1E and ended by LF.
// Nothing opens or closes the sequence, so a reader can start on any
// feature, and a run cut short still leaves whole features before it.
#pragma once

#include <cstdint>

#include "formats/geojson_writer.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace formats {

class GeojsonSeqWriter {
public:
    explicit GeojsonSeqWriter(print::Output& out) : out_(out), feature_(out) {}

    void begin() {}
    void record(const records::ExportRecord& r);
    void end() {}

    std::uint64_t stations_without_geometry() const { return feature_.without_geometry(); }

private:
    print::Output& out_;
    GeojsonFeature feature_;
};

}  // namespace formats
