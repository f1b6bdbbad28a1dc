#include "formats/geojson_writer.hpp"

#include <charconv>
#include <optional>

#include "formats/json_value.hpp"
#include "records/on_the_globe.hpp"

namespace formats {

namespace {

// Where the field goes, known while compiling.
template <std::size_t I>
constexpr records::GeojsonPlace place_of = std::get<I>(records::kExportFields).geojson;

// The properties of a Point: every field that is neither a coordinate nor
// absent from stations. A feature without a geometry keeps its coordinates
// among its properties, so that nothing is lost.
constexpr JsonKeys kPointPropertyKeys = json_keys("", [](const auto& field) {
    return field.geojson == records::GeojsonPlace::property;
});
constexpr JsonKeys kNullGeometryPropertyKeys = json_keys("", [](const auto& field) {
    return field.geojson != records::GeojsonPlace::none;
});

template <const JsonKeys& K, std::size_t I>
constexpr bool has_key = K.starts[I] != K.starts[I + 1];

}  // namespace

void GeojsonFeature::write(const records::ExportRecord& r) {
    // The Point's coordinates, from the fields that are coordinates.
    std::optional<double> longitude;
    std::optional<double> latitude;
    records::for_each_export_field([&](const auto& field, auto index) {
        if constexpr (place_of<index> == records::GeojsonPlace::point_longitude) longitude = field.get(r);
        if constexpr (place_of<index> == records::GeojsonPlace::point_latitude) latitude = field.get(r);
    });
    const bool point = longitude && latitude && records::on_the_globe(*latitude, *longitude);

    if (point) {
        out_.print<"{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[">();
        numbers::write_number(out_, *longitude);
        out_.print<",">();
        numbers::write_number(out_, *latitude);
        out_.print<"]},\"properties\":{">();
    } else {
        ++without_geometry_;
        out_.print<"{\"type\":\"Feature\",\"geometry\":null,\"properties\":{">();
    }
    records::for_each_export_field([&](const auto& field, auto index) {
        if (point) {
            if constexpr (has_key<kPointPropertyKeys, index>) {
                write_json_key<kPointPropertyKeys, index>(out_);
                values_.write(out_, field.get(r));
            }
        } else if constexpr (has_key<kNullGeometryPropertyKeys, index>) {
            write_json_key<kNullGeometryPropertyKeys, index>(out_);
            values_.write(out_, field.get(r));
        }
    });
    out_.print<"}}">();
}

void GeojsonWriter::begin() { out_.print<"{\"type\":\"FeatureCollection\",\"features\":[">(); }

void GeojsonWriter::record(const records::ExportRecord& r) {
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

void GeojsonWriter::end() { out_.print<"\n]}\n">(); }

void report_without_geometry(std::FILE* err, std::uint64_t stations) {
    if (stations == 0) return;
    // The count through to_chars rather than a printf length modifier that
    // not every C library reads the same way.
    char digits[24]{};
    std::to_chars(digits, digits + sizeof digits - 1, stations);
    std::fprintf(err, "worldexport: %s %s written without a geometry: no position on the globe\n", digits,
                 stations == 1 ? "station" : "stations");
}

}  // namespace formats
