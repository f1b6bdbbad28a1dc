#include "formats/geojson_writer.hpp"

#include "formats/json_value.hpp"
#include "records/record_kind_name.hpp"

namespace worldexport {

void GeojsonWriter::begin() { out_.print<"{\"type\":\"FeatureCollection\",\"features\":[">(); }

void GeojsonWriter::record(const ExportRecord& r) {
    if (!is_station(r.kind) || !r.latitude_deg || !r.longitude_deg) return;
    const std::string_view file = path_.get(r.file, [](auto& sink, std::string_view path) {
        write_json_string(sink, path, TextEncoding::utf8);
    });
    // The separator comes before each feature but the first: the last one
    // is not known until the run ends.
    if (first_) {
        out_.print<"\n">();
        first_ = false;
    } else {
        out_.print<",\n">();
    }
    out_.print<"{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[">();
    write_number(out_, *r.longitude_deg);
    out_.print<",">();
    write_number(out_, *r.latitude_deg);
    out_.print<"]},\"properties\":{\"file\":">();
    out_.write(file.data(), file.size());
    out_.print<",\"kind\":\"">();
    const std::string_view kind = record_kind_name(r.kind);
    out_.write(kind.data(), kind.size());
    out_.print<"\",\"offset\":">();
    write_number(out_, r.offset);
    out_.print<",\"ident\":">();
    write_json_string(out_, r.ident, TextEncoding::cp437);
    out_.print<",\"name\":">();
    write_json_string(out_, r.name, TextEncoding::cp437);
    out_.print<",\"elevation_m\":">();
    write_json_value(out_, r.elevation_m);
    out_.print<",\"elevation_ft\":">();
    write_json_value(out_, r.elevation_ft);
    out_.print<",\"frequency_khz\":">();
    write_json_value(out_, r.frequency_khz);
    out_.print<",\"course_deg\":">();
    write_json_value(out_, r.course_deg);
    out_.print<"}}">();
}

void GeojsonWriter::end() { out_.print<"\n]}\n">(); }

}  // namespace worldexport
