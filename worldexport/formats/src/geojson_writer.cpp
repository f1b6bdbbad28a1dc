#include "formats/geojson_writer.hpp"

#include <charconv>
#include <optional>

#include "formats/json_value.hpp"
#include "records/on_the_globe.hpp"

namespace worldexport {

namespace {

// Where the field goes, known while compiling.
template <std::size_t I>
constexpr GeojsonPlace place_of = std::get<I>(kExportFields).geojson;

template <std::size_t I>
constexpr bool is_coordinate = place_of<I> == GeojsonPlace::point_longitude || place_of<I> == GeojsonPlace::point_latitude;

}  // namespace

GeojsonWriter::GeojsonWriter(print::Output& out) : out_(out) {
    for_each_export_field([&](const auto& field, auto index) {
        if (field.geojson == GeojsonPlace::none) return;
        property_keys_[index].append("\"").append(field.name).append("\":");
    });
}

void GeojsonWriter::begin() { out_.print<"{\"type\":\"FeatureCollection\",\"features\":[">(); }

void GeojsonWriter::record(const ExportRecord& r) {
    if (!is_station(r.kind)) return;
    // The Point's coordinates, from the fields that are coordinates.
    std::optional<double> longitude;
    std::optional<double> latitude;
    for_each_export_field([&](const auto& field, auto index) {
        if constexpr (place_of<index> == GeojsonPlace::point_longitude) longitude = field.get(r);
        if constexpr (place_of<index> == GeojsonPlace::point_latitude) latitude = field.get(r);
    });
    const bool point = longitude && latitude && on_the_globe(*latitude, *longitude);

    // The separator comes before each feature but the first: the last one
    // is not known until the run ends.
    if (first_) {
        out_.print<"\n">();
        first_ = false;
    } else {
        out_.print<",\n">();
    }
    if (point) {
        out_.print<"{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[">();
        write_number(out_, *longitude);
        out_.print<",">();
        write_number(out_, *latitude);
        out_.print<"]},\"properties\":{">();
    } else {
        ++without_geometry_;
        out_.print<"{\"type\":\"Feature\",\"geometry\":null,\"properties\":{">();
    }
    bool first_property = true;
    for_each_export_field([&](const auto& field, auto index) {
        if constexpr (place_of<index> == GeojsonPlace::none) return;
        if constexpr (is_coordinate<index>) {
            if (point) return;
        }
        if (!first_property) out_.print<",">();
        first_property = false;
        out_.write(property_keys_[index].data(), property_keys_[index].size());
        values_.write(out_, field.get(r));
    });
    out_.print<"}}">();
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

}  // namespace worldexport
