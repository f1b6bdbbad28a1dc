/*
 * Frames each station feature as a GeoJSON text sequence: record separator, JSON, line feed.
 */
#include "formats/geojson_seq_writer.hpp"

namespace formats {

void GeojsonSeqWriter::record(const records::ExportRecord& r) {
    if (!GeojsonFeature::is_feature(r)) return;
    out_.print<"\x1e">();
    feature_.write(r);
    out_.print<"\n">();
}

}  // namespace formats
