// GeoJSON (RFC 7946): one FeatureCollection, written feature by feature as
// the records come, so that memory stays flat however large the files. The
// VOR and NDB stations are Point features at [longitude, latitude] with the
// other fields as properties; placement and ATIS texts have no position and
// are left out. One feature to a line, lines ended by LF.
#pragma once


#include "print/output.hpp"
#include "formats/json_value.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace worldexport {

class GeojsonWriter {
public:
    explicit GeojsonWriter(print::Output& out) : out_(out) {}

    void begin();
    void record(const ExportRecord& r);
    void end();

private:
    print::Output& out_;
    JsonFieldValues values_;
    bool first_ = true;
};

}  // namespace worldexport
