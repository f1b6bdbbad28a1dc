// The fields of an exported record, in the order every format writes them:
// the one list that the CSV header and rows, the JSON Lines keys, the
// GeoJSON properties and the patcher's reader all walk. Adding a field is
// one line here (and its value in ExportRecord).
//
// Each field has its name, its type, and a getter that gives its value for
// one record in one of these forms:
//   FilePath                  the path of the file, as given
//   RecordKind                the record's kind, written by its name
//   std::uint64_t             a count that every record has (the offset)
//   std::optional<text>       a code page 437 text, absent: empty / null
//   std::optional<number>     a number, absent: empty / null
//   RecordDigest              the digest of the record's bytes, as text
// An absent value is an empty CSV field and a JSON null.
//
// Each field also has its role. Four fields identify a record: the file
// and the offset say where it lies, the kind what it is, the digest which
// bytes it held when exported (a patch refuses a row on any other); the
// others hold its values, which a comparison compares and a patch writes.
// A reader asks for the role, never for the names.
//
// A field that measures something names its unit ("deg", "m", "ft",
// "kHz"), as its name ends; one that does not has none. The formats write
// only the names; the page shows the units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "records/export_record.hpp"
#include "records/record_digest.hpp"
#include "records/record_kind_name.hpp"

namespace records {

enum class FieldType { path, kind, integer, number, text, digest };

enum class FieldRole { identity, value };

// Where a field goes in a GeoJSON feature: among the properties; or as the
// first (longitude) or second (latitude) coordinate of the Point, the order
// of RFC 7946, when the station lies on the globe, and otherwise among the
// properties, the feature's geometry then null (so nothing is lost); or
// nowhere (stations have no text).
enum class GeojsonPlace { property, point_longitude, point_latitude, none };

struct FilePath {
    std::string_view path;
};

template <class Getter>
struct ExportField {
    std::string_view name;
    FieldRole role;
    FieldType type;
    GeojsonPlace geojson;
    Getter get;
    std::string_view unit = {};  // empty: the field has none
};

// Spelt out for compilers without deduction for aggregates (clang 14).
template <class Getter>
ExportField(std::string_view, FieldRole, FieldType, GeojsonPlace, Getter) -> ExportField<Getter>;
template <class Getter>
ExportField(std::string_view, FieldRole, FieldType, GeojsonPlace, Getter, std::string_view) -> ExportField<Getter>;

// A place by the name the page's script knows it by.
constexpr std::string_view geojson_place_name(GeojsonPlace place) {
    switch (place) {
        case GeojsonPlace::property: return "property";
        case GeojsonPlace::point_longitude: return "longitude";
        case GeojsonPlace::point_latitude: return "latitude";
        case GeojsonPlace::none: return "none";
    }
    return "none";
}

// A type by the name the page's script knows it by.
constexpr std::string_view field_type_name(FieldType type) {
    switch (type) {
        case FieldType::path: return "path";
        case FieldType::kind: return "kind";
        case FieldType::integer: return "integer";
        case FieldType::number: return "number";
        case FieldType::text: return "text";
        case FieldType::digest: return "digest";
    }
    return "text";
}

// Identifiers and names belong to stations; a text record has none, not an
// empty one.
inline std::optional<std::string_view> station_text(const ExportRecord& r, std::string_view text) {
    return is_station(r.kind) ? std::optional(text) : std::nullopt;
}

inline constexpr std::tuple kExportFields{
    ExportField{"file", FieldRole::identity, FieldType::path, GeojsonPlace::property,
                [](const ExportRecord& r) { return FilePath{r.file}; }},
    ExportField{"kind", FieldRole::identity, FieldType::kind, GeojsonPlace::property,
                [](const ExportRecord& r) { return r.kind; }},
    ExportField{"offset", FieldRole::identity, FieldType::integer, GeojsonPlace::property,
                [](const ExportRecord& r) { return r.offset; }},
    ExportField{"ident", FieldRole::value, FieldType::text, GeojsonPlace::property,
                [](const ExportRecord& r) { return station_text(r, r.ident); }},
    ExportField{"name", FieldRole::value, FieldType::text, GeojsonPlace::property,
                [](const ExportRecord& r) { return station_text(r, r.name); }},
    ExportField{"latitude_deg", FieldRole::value, FieldType::number, GeojsonPlace::point_latitude,
                [](const ExportRecord& r) { return r.latitude_deg; }, "deg"},
    ExportField{"longitude_deg", FieldRole::value, FieldType::number, GeojsonPlace::point_longitude,
                [](const ExportRecord& r) { return r.longitude_deg; }, "deg"},
    ExportField{"elevation_m", FieldRole::value, FieldType::integer, GeojsonPlace::property,
                [](const ExportRecord& r) { return r.elevation_m; }, "m"},
    ExportField{"elevation_ft", FieldRole::value, FieldType::integer, GeojsonPlace::property,
                [](const ExportRecord& r) { return r.elevation_ft; }, "ft"},
    ExportField{"frequency_khz", FieldRole::value, FieldType::number, GeojsonPlace::property,
                [](const ExportRecord& r) { return r.frequency_khz; }, "kHz"},
    ExportField{"course_deg", FieldRole::value, FieldType::number, GeojsonPlace::property,
                [](const ExportRecord& r) { return r.course_deg; }, "deg"},
    ExportField{"text", FieldRole::value, FieldType::text, GeojsonPlace::none,
                [](const ExportRecord& r) { return r.text; }},
    ExportField{"digest", FieldRole::identity, FieldType::digest, GeojsonPlace::property,
                [](const ExportRecord& r) { return RecordDigest{r.digest}; }},
};

inline constexpr std::size_t kExportFieldCount = std::tuple_size_v<decltype(kExportFields)>;

// Calls visit(field, index) for every field in order; the field's type is
// its own, so a writer's dispatch on the value is resolved while compiling.
template <class Visit>
constexpr void for_each_export_field(Visit&& visit) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(std::get<I>(kExportFields), std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<kExportFieldCount>{});
}

// The names, for a header or a reader that looks fields up by name.
inline constexpr auto kExportFieldNames = [] {
    std::array<std::string_view, kExportFieldCount> names{};
    for_each_export_field([&](const auto& field, auto index) { names[index] = field.name; });
    return names;
}();

// The types, index-aligned with the names.
inline constexpr auto kExportFieldTypes = [] {
    std::array<FieldType, kExportFieldCount> types{};
    for_each_export_field([&](const auto& field, auto index) { types[index] = field.type; });
    return types;
}();

// The roles, index-aligned with the names.
inline constexpr auto kExportFieldRoles = [] {
    std::array<FieldRole, kExportFieldCount> roles{};
    for_each_export_field([&](const auto& field, auto index) { roles[index] = field.role; });
    return roles;
}();

// Calls visit(field, index) for each field that holds one of a record's
// values, in order.
template <class Visit>
constexpr void for_each_value_field(Visit&& visit) {
    for_each_export_field([&](const auto& field, auto index) {
        if constexpr (kExportFieldRoles[index] == FieldRole::value) visit(field, index);
    });
}

// The GeoJSON places, index-aligned with the names.
inline constexpr auto kExportFieldPlaces = [] {
    std::array<GeojsonPlace, kExportFieldCount> places{};
    for_each_export_field([&](const auto& field, auto index) { places[index] = field.geojson; });
    return places;
}();

// The units, index-aligned with the names.
inline constexpr auto kExportFieldUnits = [] {
    std::array<std::string_view, kExportFieldCount> units{};
    for_each_export_field([&](const auto& field, auto index) { units[index] = field.unit; });
    return units;
}();

// A field's place in the table, for a reader that meets its name once (a
// CSV header, a JSON key) and then works by the place; kExportFieldCount
// when the table has no field of that name.
constexpr std::size_t export_field_index(std::string_view name) {
    for (std::size_t i = 0; i < kExportFieldCount; ++i) {
        if (kExportFieldNames[i] == name) return i;
    }
    return kExportFieldCount;
}

// The place of a field that code names: a name the table lacks does not
// compile.
consteval std::size_t export_field(std::string_view name) {
    const std::size_t index = export_field_index(name);
    if (index == kExportFieldCount) throw "no field of that name in the export's table";
    return index;
}

}  // namespace records
