// GeoJSON (RFC 7946): one FeatureCollection, written feature by feature as
// the records come, so that memory stays flat however large the files. The
// VOR and NDB stations are Point features at [longitude, latitude] with the
// other fields as properties; placement and ATIS texts have no position and
// are left out. One feature to a line, lines ended by LF.
//
// A station whose position lies off the globe (a latitude past 90 degrees,
// which the format's latitude factor allows) is no Point that RFC 7946
// allows: it is a feature with a null geometry, its latitude_deg and
// longitude_deg among its properties, and counted; the run tells the count
// in one line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "formats/json_value.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace formats {

// One record as a GeoJSON Feature object, without anything around it: the
// one feature code of the collection and of the text sequence
// (GeojsonSeqWriter).
class GeojsonFeature {
public:
    explicit GeojsonFeature(print::Output& out) : out_(out) {}

    // Whether the record is a feature at all: stations are, texts are not.
    static bool is_feature(const records::ExportRecord& r) { return records::is_station(r.kind); }
    void write(const records::ExportRecord& r);

    // Features written with a null geometry, their position off the globe.
    std::uint64_t without_geometry() const { return without_geometry_; }

private:
    print::Output& out_;
    JsonFieldValues values_;
    std::uint64_t without_geometry_ = 0;
};

class GeojsonWriter {
public:
    explicit GeojsonWriter(print::Output& out) : out_(out), feature_(out) {}

    void begin();
    void record(const records::ExportRecord& r);
    void end();

    std::uint64_t stations_without_geometry() const { return feature_.without_geometry(); }

private:
    print::Output& out_;
    GeojsonFeature feature_;
    bool first_ = true;
};

// The one line on err about the stations without a geometry; nothing when
// there were none.
void report_without_geometry(std::FILE* err, std::uint64_t stations);

}  // namespace formats
