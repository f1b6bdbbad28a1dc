/*
 * Streams stations into a KML document, grouped in folders by kind and file. begin() writes the
 * head and the two styles, record() filters a station, lets open_folder() change the folder if
 * needed and writes one Placemark, and end() closes what is still open. The folder state kept
 * between records decides which closing tags are due, so the three must run in that order.
 */
#include "formats/kml_writer.hpp"

#include "encoding/xml_text.hpp"
#include "numbers/plain_decimal.hpp"
#include "station_xml.hpp"

namespace formats {

// The print map's colours, as KML writes them: alpha, blue, green, red.
// VOR #1c4f9c, NDB #a0306f.
void KmlWriter::begin() {
    // The ids "vor" and "ndb" are what each Placemark's styleUrl points to. A colour is its RGB
    // bytes reversed behind an opaque alpha: 1c4f9c becomes ff9c4f1c.
    out_.print<"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
               "<Document>\n"
               "<name>Navaids</name>\n"
               "<Style id=\"vor\"><IconStyle><color>ff9c4f1c</color><scale>0.8</scale>"
               "</IconStyle><LabelStyle><color>ff9c4f1c</color><scale>0.8</scale></LabelStyle></Style>\n"
               "<Style id=\"ndb\"><IconStyle><color>ff6f30a0</color><scale>0.7</scale>"
               "</IconStyle><LabelStyle><color>ff6f30a0</color><scale>0.8</scale></LabelStyle></Style>\n">();
}

void KmlWriter::open_folder(const records::ExportRecord& r) {
    // Just the previous folder is remembered: VORs of A, NDBs of A, VORs of B give three folders,
    // but a pair that came back later would open a second folder of the same name.
    if (in_folder_ && folder_kind_ == r.kind && folder_file_ == r.file) return;
    if (in_folder_) out_.print<"</Folder>\n">();
    in_folder_ = true;
    folder_kind_ = r.kind;
    // A copy of the path, so that comparing it with the next record does not depend on this one's
    // lifetime.
    folder_file_.assign(r.file);
    if (r.kind == records::RecordKind::vor) {
        out_.print<"<Folder><name>VORs of ">();
    } else {
        out_.print<"<Folder><name>NDBs of ">();
    }
    write_xml_path(out_, path_, r.file);
    out_.print<"</name>\n">();
}

void KmlWriter::record(const records::ExportRecord& r) {
    if (!records::is_station(r.kind)) return;
    if (!placeable_station(r)) {
        ++left_out_;
        return;
    }
    // Called after the filter, so a file whose stations are all left out gets no empty folder.
    open_folder(r);
    const bool vor = r.kind == records::RecordKind::vor;
    out_.print<"<Placemark><name>">();
    encoding::write_xml_cp437(out_, r.ident);
    // The description's lines: name, frequency, elevation, as far as known.
    out_.print<"</name><description>">();
    bool line = false;
    const auto next_line = [&] {
        // A line break as a character reference, written before each line but the first, so a
        // missing part leaves no blank line.
        if (line) out_.print<"&#10;">();
        line = true;
    };
    if (!r.name.empty()) {
        next_line();
        encoding::write_xml_cp437(out_, r.name);
    }
    const records::FrequencyText frequency = records::frequency_text(r.kind, r.frequency_khz);
    if (frequency.size > 0) {
        next_line();
        // The length 4 fits both labels, space included; a label of another length needs its own.
        out_.write(vor ? "VOR " : "NDB ", 4);
        write_frequency_with_unit(out_, frequency);
    }
    if (r.elevation_m) {
        next_line();
        out_.print<"elevation ">();
        numbers::write_plain_decimal(out_, *r.elevation_m);
        out_.print<" m">();
        // Feet appear here just as an addition to metres; the ExtendedData below writes them on
        // their own.
        if (r.elevation_ft) {
            out_.print<" (">();
            numbers::write_plain_decimal(out_, *r.elevation_ft);
            out_.print<" ft)">();
        }
    }
    if (vor) {
        out_.print<"</description><styleUrl>#vor</styleUrl>">();
    } else {
        out_.print<"</description><styleUrl>#ndb</styleUrl>">();
    }
    out_.print<"<ExtendedData><Data name=\"file\"><value>">();
    write_xml_path(out_, path_, r.file);
    out_.print<"</value></Data><Data name=\"offset\"><value>">();
    numbers::write_plain_decimal(out_, r.offset);
    out_.print<"</value></Data>">();
    if (r.course_deg) {
        out_.print<"<Data name=\"course_deg\"><value>">();
        numbers::write_plain_decimal(out_, *r.course_deg);
        out_.print<"</value></Data>">();
    }
    if (r.elevation_ft) {
        out_.print<"<Data name=\"elevation_ft\"><value>">();
        numbers::write_plain_decimal(out_, *r.elevation_ft);
        out_.print<"</value></Data>">();
    }
    out_.print<"</ExtendedData><Point><coordinates>">();
    // KML puts longitude first, and the elevation is a third number that may be absent.
    numbers::write_plain_decimal(out_, *r.longitude_deg);
    out_.print<",">();
    numbers::write_plain_decimal(out_, *r.latitude_deg);
    if (r.elevation_m) {
        out_.print<",">();
        numbers::write_plain_decimal(out_, *r.elevation_m);
    }
    out_.print<"</coordinates></Point></Placemark>\n">();
}

void KmlWriter::end() {
    // open_folder() closes a folder only when another follows, so the last is closed here; with no
    // station written there is none.
    if (in_folder_) out_.print<"</Folder>\n">();
    out_.print<"</Document>\n</kml>\n">();
}

}  // namespace formats
