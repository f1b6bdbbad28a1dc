/*
 * Turns stations that have a position into GeoJSON Features and strings them into one
 * FeatureCollection. The property keys are prepared once, with the punctuation between values
 * built in, and write then alternates keys and values. Call begin, then record for each record,
 * then end; first_ is not reset, so a writer serves one collection.
 */
#include "formats/geojson_writer.hpp"

#include "formats/json_value.hpp"

namespace worldexport {

GeojsonFeature::GeojsonFeature(print::Output& out) : out_(out) {
    bool first = true;
    for_each_export_field([&](const auto& field, auto index) {
        if (field.geojson != GeojsonPlace::property) return;
        // The first key also closes the coordinates and the geometry before it opens the
        // properties.
        property_keys_[index].append(first ? "]},\"properties\":{" : ",").append("\"").append(field.name).append("\":");
        first = false;
    });
}

bool GeojsonFeature::is_feature(const ExportRecord& r) {
    return is_station(r.kind) && r.latitude_deg && r.longitude_deg;
}

// Both coordinates are dereferenced unchecked, so is_feature must hold for r.
void GeojsonFeature::write(const ExportRecord& r) {
    out_.print<"{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[">();
    write_number(out_, *r.longitude_deg);
    out_.print<",">();
    write_number(out_, *r.latitude_deg);
    for_each_export_field([&](const auto& field, auto index) {
        if (field.geojson != GeojsonPlace::property) return;
        out_.write(property_keys_[index].data(), property_keys_[index].size());
        values_.write(out_, field.get(r));
    });
    out_.print<"}}">();
}

GeojsonWriter::GeojsonWriter(print::Output& out) : out_(out), feature_(out) {}

void GeojsonWriter::begin() { out_.print<"{\"type\":\"FeatureCollection\",\"features\":[">(); }

void GeojsonWriter::record(const ExportRecord& r) {
    if (!GeojsonFeature::is_feature(r)) return;
    // The separator comes before each feature but the first: the last one
    // is not known until the run ends.
    if (first_) {
        out_.print<"\n">();
        first_ = false;
    } else {
        out_.print<",\n">();
    }
    feature_.write(r);
}

// With no features written this still closes a valid empty array.
void GeojsonWriter::end() { out_.print<"\n]}\n">(); }

}  // namespace worldexport
