#include "page/html_page_writer.hpp"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <string_view>
#include <utility>

#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "encoding/xml_text.hpp"
#include "formats/json_value.hpp"
#include "land/borders.hpp"
#include "land/land_clip.hpp"
#include "numbers/decimal_text.hpp"
#include "numbers/number_text.hpp"
#include "page/page_assets.hpp"
#include "page/script_safe_json.hpp"
#include "print/string_sink.hpp"
#include "records/record_kind_name.hpp"

namespace page {

namespace {

void put(print::Output& out, std::string_view s) { out.write(s.data(), s.size()); }

char kind_letter(records::RecordKind kind) {
    switch (kind) {
        case records::RecordKind::vor: return 'v';
        case records::RecordKind::ndb: return 'n';
        case records::RecordKind::placement: return 'p';
        case records::RecordKind::atis: return 'a';
    }
    return '?';
}

// Lines (or rings) as the page's compact text, for the 1:50m land and the
// borders: per line, its points in hundredths of a degree (about 1 km, the
// detail of 1:50m), each point the difference from the one before (the
// first from 0, 0), a point that rounds to the one before left out; each
// difference zig-zag (2d, or -2d - 1 below zero) in groups of five bits,
// lowest first, a group the character '?' + group, with 32 added to all
// but a number's last. Lines are separated by a space; one that keeps
// fewer than min_points points is left out. The script's decodeLines reads
// it back.
void append_difference(std::string& text, std::int64_t d) {
    auto z = static_cast<std::uint64_t>(d >= 0 ? 2 * d : -2 * d - 1);
    while (z >= 32) {
        text += static_cast<char>('?' + 32 + (z & 31));
        z >>= 5;
    }
    text += static_cast<char>('?' + z);
}

template <class Lines, class Points>
std::string lines_text(const Lines& lines, Points points_of, std::size_t min_points) {
    std::string text;
    for (const auto& line : lines) {
        std::string codes;
        std::size_t kept = 0;
        std::int64_t lx = 0, ly = 0;
        for (const land::LonLat& p : points_of(line)) {
            const auto px = static_cast<std::int64_t>(std::llround(p.lon * 100));
            const auto py = static_cast<std::int64_t>(std::llround(p.lat * 100));
            if (kept > 0 && px == lx && py == ly) continue;
            append_difference(codes, kept == 0 ? px : px - lx);
            append_difference(codes, kept == 0 ? py : py - ly);
            lx = px;
            ly = py;
            ++kept;
        }
        if (kept < min_points) continue;
        if (!text.empty()) text += ' ';
        text += codes;
    }
    return text;
}

std::string json_string(std::string_view text) {
    std::string json;
    print::StringSink sink{json};
    encoding::write_json_string(sink, text, encoding::TextEncoding::utf8);
    return json;
}

}  // namespace

HtmlPageWriter::HtmlPageWriter(print::Output& out, std::vector<std::string> paths, LandRings land,
                               std::string_view land_credit)
    : out_(out), paths_(std::move(paths)), land_(land), land_credit_(encoding::valid_utf8(land_credit)) {}

HtmlPageWriter::HtmlPageWriter(print::Output& out, std::vector<std::string> paths)
    : out_(out),
      paths_(std::move(paths)),
      natural_earth_(land::clip_land(land::LandScale::coarse_110m, {-180, -90, 180, 90})),
      land_(natural_earth_),
      land_credit_("Land and borders: Natural Earth (public domain)") {
    const auto own = [](const land::GeoRing& ring) -> const land::GeoRing& { return ring; };
    const auto decoded = [](const land::LandRing& line) { return line.points(); };
    fine_land_json_ = json_string(
        lines_text(land::clip_land(land::LandScale::fine_50m, {-180, -90, 180, 90}), own, 3));
    borders_json_ = json_string(lines_text(land::border_lines(land::LandScale::coarse_110m), decoded, 2));
    fine_borders_json_ = json_string(lines_text(land::border_lines(land::LandScale::fine_50m), decoded, 2));
}

void HtmlPageWriter::record(const records::ExportRecord& r) {
    if (file_runs_.empty() || r.file != std::string_view(paths_run_file_)) {
        paths_run_file_.assign(r.file);
        std::string_view json = path_.get(r.file, [](auto& sink, std::string_view path) {
            encoding::write_json_string(sink, path, encoding::TextEncoding::utf8);
        });
        file_runs_.push_back({std::string(json), 0});
    }
    ++file_runs_.back().records;

    records::for_each_export_field([&](const auto& field, auto index) {
        const auto value = field.get(r);
        using Value = std::remove_const_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, records::FilePath>) {
            // The runs above hold the path.
        } else if constexpr (std::is_same_v<Value, records::RecordKind>) {
            kinds_ += kind_letter(value);
        } else {
            columns_[index].separate();
            print::StringSink sink{columns_[index].json};
            formats::write_json_value(sink, value);
        }
    });
}

void HtmlPageWriter::write_title() {
    // A long batch would make a title no tab can show: the first few paths
    // name it, the rest are counted.
    constexpr std::size_t kNamed = 3;
    if (!title_.empty()) {
        encoding::write_xml_utf8(out_, title_);
        return;
    }
    put(out_, "Records of ");
    for (std::size_t i = 0; i < paths_.size() && i < kNamed; ++i) {
        if (i > 0) put(out_, i + 1 == paths_.size() ? " and " : ", ");
        encoding::write_xml_utf8(out_, paths_[i]);
    }
    if (paths_.size() > kNamed) {
        put(out_, " and ");
        numbers::write_number(out_, paths_.size() - kNamed);
        put(out_, paths_.size() - kNamed == 1 ? " more file" : " more files");
    }
}

void HtmlPageWriter::end() {
    put(out_, assets_.before_title);
    write_title();
    put(out_, assets_.before_data);

    // The JSON goes out piece by piece, each made safe for the element.
    const auto json = [this](std::string_view piece) { write_script_safe_json(out_, piece); };
    const auto column = [&](std::string_view key, std::string_view values) {
        json(",\"");
        json(key);
        json("\":[");
        json(values);
        json("]");
    };
    // The field table itself, so that the script builds its columns and
    // its downloads from it: each field's name, type, place in a GeoJSON
    // feature and unit (null where it has none), in the table's order.
    json("{\"fields\":[");
    for (std::size_t i = 0; i < records::kExportFieldCount; ++i) {
        if (i > 0) json(",");
        json("{\"name\":\"");
        json(records::kExportFieldNames[i]);
        json("\",\"type\":\"");
        json(records::field_type_name(records::kExportFieldTypes[i]));
        json("\",\"geojson\":\"");
        json(records::geojson_place_name(records::kExportFieldPlaces[i]));
        json("\",\"unit\":");
        if (records::kExportFieldUnits[i].empty()) {
            json("null");
        } else {
            json("\"");
            json(records::kExportFieldUnits[i]);
            json("\"");
        }
        json("}");
        for (const OwnField& own : own_fields_) {
            if (own.after != records::kExportFieldNames[i]) continue;
            json(",{\"name\":");
            json(json_string(own.name));
            json(",\"type\":\"text\",\"geojson\":\"property\",\"unit\":null}");
        }
    }
    json("],\"files\":[");
    for (std::size_t i = 0; i < file_runs_.size(); ++i) {
        if (i > 0) json(",");
        json(file_runs_[i].path_json);
    }
    json("],\"file_records\":[");
    for (std::size_t i = 0; i < file_runs_.size(); ++i) {
        if (i > 0) json(",");
        std::string count;
        print::StringSink sink{count};
        numbers::write_number(sink, file_runs_[i].records);
        json(count);
    }
    json("],\"kind\":\"");
    json(kinds_);
    json("\"");
    for (std::size_t i = 0; i < records::kExportFieldCount; ++i) {
        if (records::kExportFieldTypes[i] == records::FieldType::path || records::kExportFieldTypes[i] == records::FieldType::kind) continue;
        column(records::kExportFieldNames[i], columns_[i].json);
    }
    for (const OwnField& own : own_fields_) column(own.name, own.values_json);

    // Each ring flat: longitude, latitude, longitude, latitude, ... to a
    // thousandth of a degree (about 100 m), finer than the coastline's own
    // scale, trailing zeros left off ("12.5", "-3").
    std::string land;
    print::StringSink sink{land};
    for (std::size_t i = 0; i < land_.size(); ++i) {
        if (i > 0) land += ',';
        land += '[';
        for (std::size_t j = 0; j < land_[i].size(); ++j) {
            if (j > 0) land += ',';
            numbers::write_decimal(sink, land_[i][j].lon, 3);
            land += ',';
            numbers::write_decimal(sink, land_[i][j].lat, 3);
        }
        land += ']';
    }
    column("land", land);
    if (!fine_land_json_.empty()) {
        for (const auto& [key, value] : {std::pair<std::string_view, const std::string&>{"land_fine", fine_land_json_},
                                         {"borders", borders_json_},
                                         {"borders_fine", fine_borders_json_}}) {
            json(",\"");
            json(key);
            json("\":");
            json(value);
        }
    }
    std::string credit;
    print::StringSink credit_sink{credit};
    encoding::write_json_string(credit_sink, land_credit_, encoding::TextEncoding::utf8);
    json(",\"land_credit\":");
    json(credit);
    for (const auto& [key, value] : own_data_) {
        json(",");
        json(json_string(key));
        json(":");
        json(value);
    }
    json("}");

    put(out_, assets_.after_data);
}

}  // namespace page
