#include "formats/geojson_writer.hpp"

#include "formats/json_value.hpp"

namespace worldexport {

namespace {

// The properties: every field that is neither the position nor absent from
// stations.
constexpr JsonKeys kPropertyKeys =
    json_keys("]},\"properties\":{", [](const auto& field) { return field.geojson == GeojsonPlace::property; });

}  // namespace

void GeojsonWriter::begin() { out_.print<"{\"type\":\"FeatureCollection\",\"features\":[">(); }

void GeojsonWriter::record(const ExportRecord& r) {
    if (!is_station(r.kind) || !r.latitude_deg || !r.longitude_deg) return;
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
    for_each_export_field([&](const auto& field, auto index) {
        if constexpr (kPropertyKeys.starts[index] != kPropertyKeys.starts[index + 1]) {
            write_json_key<kPropertyKeys, index>(out_);
            values_.write(out_, field.get(r));
        }
    });
    out_.print<"}}">();
}

void GeojsonWriter::end() { out_.print<"\n]}\n">(); }

}  // namespace worldexport
