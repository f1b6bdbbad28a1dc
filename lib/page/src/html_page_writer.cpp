#include "page/html_page_writer.hpp"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "encoding/xml_text.hpp"
#include "formats/json_value.hpp"
#include "formats/json_writer.hpp"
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

void put(print::Output& out, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) put(out, piece);
}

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

namespace {

// Texts longer than this take the general path, so that the room asked of
// a column stays far below its block.
constexpr std::size_t kLongestPlainText = 4096;

// The column as the number writer's sink, the comma before the value put
// in the room the digits go to (or written before the first piece of a
// value written otherwise, a null or a digest).
class AfterComma {
public:
    AfterComma(ColumnText& json) : json_(json), comma_(json.empty() ? 0 : 1) {}

    char* room(std::size_t n) {
        char* const at = json_.room(n + 1);
        at[0] = ',';
        return at + comma_;
    }
    void commit(std::size_t n) {
        json_.commit(n + comma_);
        comma_ = 0;
    }
    void write(const char* bytes, std::size_t n) {
        if (comma_ != 0) json_.write(",", 1);
        comma_ = 0;
        json_.write(bytes, n);
    }

private:
    ColumnText& json_;
    std::size_t comma_;
};

}  // namespace

void HtmlPageWriter::Column::text(const std::optional<std::string_view>& value) {
    if (value && value->size() <= kLongestPlainText && plain_for_script_json(*value)) {
        const std::size_t comma = json.empty() ? 0 : 1;
        char* const at = json.room(value->size() + 3);
        at[0] = ',';
        at[comma] = '"';
        if (!value->empty()) std::memcpy(at + comma + 1, value->data(), value->size());
        at[comma + 1 + value->size()] = '"';
        json.commit(comma + value->size() + 2);
        return;
    }
    separate();
    ScriptSafeSink<ColumnText> safe{json};
    formats::write_json_value(safe, value);
}

template <class Value>
void HtmlPageWriter::Column::value(const Value& value) {
    AfterComma sink{json};
    formats::write_json_value(sink, value);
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
            // Texts are made safe for the element as they are appended;
            // numbers and digests never need it.
            Column& column = columns_[index];
            if constexpr (std::is_same_v<Value, std::optional<std::string_view>>) {
                column.text(value);
            } else {
                column.value(value);
            }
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

// The field table itself, so that the script builds its columns and its
// downloads from it: each field's name, type, place in a GeoJSON feature and
// unit (null where it has none), in the table's order, another program's
// own fields after the field each follows.
template <class Json>
void HtmlPageWriter::write_field_table(Json& json) const {
    json.key("fields");
    json.begin_array();
    for (std::size_t i = 0; i < records::kExportFieldCount; ++i) {
        json.begin_object();
        json.key("name");
        json.string(records::kExportFieldNames[i]);
        json.key("type");
        json.string(records::field_type_name(records::kExportFieldTypes[i]));
        json.key("geojson");
        json.string(records::geojson_place_name(records::kExportFieldPlaces[i]));
        json.key("unit");
        if (records::kExportFieldUnits[i].empty()) {
            json.null();
        } else {
            json.string(records::kExportFieldUnits[i]);
        }
        json.end_object();
        for (const OwnField& own : own_fields_) {
            if (own.after != records::kExportFieldNames[i]) continue;
            json.begin_object();
            json.key("name");
            json.string(own.name);
            json.key("type");
            json.string("text");
            json.key("geojson");
            json.string("property");
            json.key("unit");
            json.null();
            json.end_object();
        }
    }
    json.end_array();
}

// Each ring flat: longitude, latitude, longitude, latitude, ... to a
// thousandth of a degree (about 100 m), finer than the coastline's own
// scale, trailing zeros left off ("12.5", "-3"); then the fine land and
// the borders as their compact texts, where the writer made them.
template <class Json>
void HtmlPageWriter::write_land(Json& json) const {
    json.key("land");
    json.begin_array();
    for (const auto& ring : land_) {
        json.begin_array();
        for (const land::LonLat& point : ring) {
            json.json(numbers::decimal_text(point.lon, 3).view());
            json.json(numbers::decimal_text(point.lat, 3).view());
        }
        json.end_array();
    }
    json.end_array();
    if (!fine_land_json_.empty()) {
        for (const auto& [key, value] : {std::pair<std::string_view, const std::string&>{"land_fine", fine_land_json_},
                                         {"borders", borders_json_},
                                         {"borders_fine", fine_borders_json_}}) {
            json.key(key);
            json.json(value);
        }
    }
}

void HtmlPageWriter::end() {
    put(out_, assets_.before_title);
    write_title();
    put(out_, assets_.before_data);

    // Everything goes through the sink that makes it safe for the element
    // but the columns, which were made so as their values came.
    ScriptSafeSink<print::Output> safe{out_};
    formats::JsonWriter json{safe};
    json.begin_object();
    write_field_table(json);
    json.key("files");
    json.begin_array();
    for (const FileRun& run : file_runs_) json.json(run.path_json);
    json.end_array();
    json.key("file_records");
    json.begin_array();
    for (const FileRun& run : file_runs_) json.number(run.records);
    json.end_array();
    json.key("kind");
    json.string(kinds_);
    for (std::size_t i = 0; i < records::kExportFieldCount; ++i) {
        if (records::kExportFieldTypes[i] == records::FieldType::path ||
            records::kExportFieldTypes[i] == records::FieldType::kind) {
            continue;
        }
        json.key(records::kExportFieldNames[i]);
        json.begin_array();
        json.json_values_verbatim(columns_[i].json.blocks());
        json.end_array();
    }
    for (const OwnField& own : own_fields_) {
        json.key(own.name);
        json.begin_array();
        json.json_values(std::array{std::string_view(own.values_json)});
        json.end_array();
    }
    write_land(json);
    json.key("land_credit");
    json.string(land_credit_);
    for (const auto& [key, value] : own_data_) {
        json.key(key);
        json.json(value);
    }
    json.end_object();

    put(out_, assets_.after_data);
}

}  // namespace page
