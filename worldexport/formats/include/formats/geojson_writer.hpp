// GeoJSON (RFC 7946): one FeatureCollection, written feature by feature as
// the records come, so that memory stays flat however large the files. The
// VOR and NDB stations are Point features at [longitude, latitude] with the
// other fields as properties; placement and ATIS texts have no position and
// are left out. One feature to a line, lines ended by LF.
#pragma once

#include <array>
#include <string>

#include "print/output.hpp"
#include "formats/json_value.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace worldexport {

// One record as a GeoJSON Feature object, without anything around it: the
// one feature code of the collection and of the text sequence
// (GeojsonSeqWriter).
class GeojsonFeature {
public:
    explicit GeojsonFeature(print::Output& out);

    // Whether the record is a feature at all.
    static bool is_feature(const ExportRecord& r);
    void write(const ExportRecord& r);

private:
    print::Output& out_;
    JsonFieldValues values_;
    // Index-aligned with the fields; empty for those that are no property.
    std::array<std::string, kExportFieldCount> property_keys_;
};

class GeojsonWriter {
public:
    explicit GeojsonWriter(print::Output& out);

    void begin();
    void record(const ExportRecord& r);
    void end();

private:
    print::Output& out_;
    GeojsonFeature feature_;
    bool first_ = true;
};

}  // namespace worldexport
