/*
 * Writes stations as GPX 1.1 waypoints, straight to the output as the records come. begin() opens
 * the root element and end() closes it, so each record() belongs between the two. An absent
 * elevation or course leaves out its whole element.
 */
#include "formats/gpx_writer.hpp"

#include "encoding/xml_text.hpp"
#include "numbers/plain_decimal.hpp"
#include "station_xml.hpp"

namespace formats {

void GpxWriter::begin() {
    // The extension elements in record() use the worldexport prefix, which is bound here; without
    // the binding they would not be valid namespaced XML.
    out_.print<"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gpx version=\"1.1\" creator=\"worldexport\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
               "xmlns:worldexport=\"urn:x-worldexport:station:1\">\n">();
}

void GpxWriter::record(const records::ExportRecord& r) {
    if (!records::is_station(r.kind)) return;
    // Passing this check also means both coordinates are present, which the dereferences below
    // rely on. Texts have already returned, so the count holds stations only.
    if (!placeable_station(r)) {
        ++left_out_;
        return;
    }
    // The children in the order GPX 1.1's schema fixes: ele, name, desc,
    // type, extensions.
    out_.print<"<wpt lat=\"">();
    numbers::write_plain_decimal(out_, *r.latitude_deg);
    out_.print<"\" lon=\"">();
    numbers::write_plain_decimal(out_, *r.longitude_deg);
    out_.print<"\">">();
    if (r.elevation_m) {
        out_.print<"<ele>">();
        numbers::write_plain_decimal(out_, *r.elevation_m);
        out_.print<"</ele>">();
    }
    out_.print<"<name>">();
    encoding::write_xml_cp437(out_, r.ident);
    out_.print<"</name><desc>">();
    encoding::write_xml_cp437(out_, r.name);
    const records::FrequencyText frequency = records::frequency_text(r.kind, r.frequency_khz);
    // The comma needs a part on both sides: a name with 112.30 MHz gives "name, 112.30 MHz",
    // either one alone gets no comma.
    if (!r.name.empty() && frequency.size > 0) out_.print<", ">();
    write_frequency_with_unit(out_, frequency);
    out_.print<"</desc><type>">();
    if (r.kind == records::RecordKind::vor) {
        out_.print<"VOR">();
    } else {
        out_.print<"NDB">();
    }
    out_.print<"</type><extensions><worldexport:file>">();
    write_xml_path(out_, path_, r.file);
    out_.print<"</worldexport:file><worldexport:offset>">();
    numbers::write_plain_decimal(out_, r.offset);
    out_.print<"</worldexport:offset>">();
    if (r.course_deg) {
        out_.print<"<worldexport:course_deg>">();
        numbers::write_plain_decimal(out_, *r.course_deg);
        out_.print<"</worldexport:course_deg>">();
    }
    if (r.elevation_ft) {
        out_.print<"<worldexport:elevation_ft>">();
        numbers::write_plain_decimal(out_, *r.elevation_ft);
        out_.print<"</worldexport:elevation_ft>">();
    }
    out_.print<"</extensions></wpt>\n">();
}

void GpxWriter::end() { out_.print<"</gpx>\n">(); }

}  // namespace formats
