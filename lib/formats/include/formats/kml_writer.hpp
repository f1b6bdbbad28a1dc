// KML 2.2, what a globe viewer opens: a <Document> with a <Style> for each
// kind in the print map's colours, a <Folder> for the VORs and one for the
// NDBs of each file, and one <Placemark> a station: its identifier as
// <name>, a description (name, frequency with its unit, elevation), its
// <Point> at longitude,latitude,elevation in metres, and the file, the
// record's offset, the course and the elevation in feet as <ExtendedData>.
// Records come section by section, VORs then NDBs, so a folder is opened
// when the kind or the file changes and closed before the next one, and
// the document is written as the records come. Texts have no position and
// are left out, and so are stations off the globe, counted for the run's
// message. Numbers are the shortest exact digits, never an exponent.
#pragma once

#include <cstdint>
#include <string>

#include "encoding/encoded_path.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"

namespace formats {

class KmlWriter {
public:
    explicit KmlWriter(print::Output& out) : out_(out) {}

    void begin();
    void record(const records::ExportRecord& r);
    void end();

    std::uint64_t stations_left_out() const { return left_out_; }

private:
    void open_folder(const records::ExportRecord& r);

    print::Output& out_;
    encoding::EncodedPath path_;
    std::uint64_t left_out_ = 0;
    bool in_folder_ = false;
    records::RecordKind folder_kind_ = records::RecordKind::vor;
    std::string folder_file_;
};

}  // namespace formats
