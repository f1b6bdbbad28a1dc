// GPX 1.1, what a GPS takes: one <wpt> a station, at its latitude and
// longitude, its elevation in metres as <ele>, its identifier as <name>,
// its name and frequency ("112.30 MHz", "344 kHz", as a chart writes them)
// as <desc>, VOR or NDB as <type>; the file, the record's offset, the
// course and the elevation in feet in <extensions>, in the export's own
// namespace. Texts have no position and are left out, and so are stations
// off the globe (which no waypoint can hold), counted for the run's message.
// Numbers are xsd:decimal: the shortest exact digits, never an exponent.
#pragma once

#include <cstdint>

#include "encoding/encoded_path.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace formats {

class GpxWriter {
public:
    explicit GpxWriter(print::Output& out) : out_(out) {}

    void begin();
    void record(const records::ExportRecord& r);
    void end();

    std::uint64_t stations_left_out() const { return left_out_; }

private:
    print::Output& out_;
    encoding::EncodedPath path_;
    std::uint64_t left_out_ = 0;
};

}  // namespace formats
