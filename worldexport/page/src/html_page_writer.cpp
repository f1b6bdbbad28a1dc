#include "page/html_page_writer.hpp"

#include <utility>

#include "page/page_assets.hpp"
#include "page/script_safe_json.hpp"
#include "worldexport/json_string.hpp"
#include "worldexport/json_value.hpp"
#include "worldexport/number_text.hpp"
#include "worldexport/record_kind_name.hpp"
#include "worldexport/valid_utf8.hpp"
#include "worldexport/xml_text.hpp"

namespace worldexport {

namespace {

void put(world::Output& out, std::string_view s) { out.write(s.data(), s.size()); }

// Absent values are null, as in JSON Lines.
template <class T>
void put_value(auto& column, const std::optional<T>& value) {
    column.separate();
    if (value) {
        write_number(column, *value);
    } else {
        column.write("null", 4);
    }
}

void put_text(auto& column, std::optional<std::string_view> text) {
    column.separate();
    if (text) {
        write_json_string(column, *text, TextEncoding::cp437);
    } else {
        column.write("null", 4);
    }
}

char kind_letter(RecordKind kind) {
    switch (kind) {
        case RecordKind::vor: return 'v';
        case RecordKind::ndb: return 'n';
        case RecordKind::placement: return 'p';
        case RecordKind::atis: return 'a';
    }
    return '?';
}

struct StringSink {
    std::string& text;
    void write(const char* bytes, std::size_t n) { text.append(bytes, n); }
};

}  // namespace

HtmlPageWriter::HtmlPageWriter(world::Output& out, std::vector<std::string> paths, LandRings land,
                               std::string_view land_credit)
    : out_(out), paths_(std::move(paths)), land_(land), land_credit_(valid_utf8(land_credit)) {}

void HtmlPageWriter::record(const ExportRecord& r) {
    if (file_runs_.empty() || r.file != std::string_view(paths_run_file_)) {
        paths_run_file_.assign(r.file);
        std::string_view json = path_.get(r.file, [](auto& sink, std::string_view path) {
            write_json_string(sink, path, TextEncoding::utf8);
        });
        file_runs_.push_back({std::string(json), 0});
    }
    ++file_runs_.back().records;

    const bool station = is_station(r.kind);
    kinds_ += kind_letter(r.kind);
    offset_.separate();
    write_number(offset_, r.offset);
    put_text(ident_, station ? std::optional(r.ident) : std::nullopt);
    put_text(name_, station ? std::optional(r.name) : std::nullopt);
    put_value(latitude_, r.latitude_deg);
    put_value(longitude_, r.longitude_deg);
    put_value(elevation_m_, r.elevation_m);
    put_value(elevation_ft_, r.elevation_ft);
    put_value(frequency_, r.frequency_khz);
    put_value(course_, r.course_deg);
    put_text(text_, r.text);
}

void HtmlPageWriter::write_title() {
    // A long batch would make a title no tab can show: the first few paths
    // name it, the rest are counted.
    constexpr std::size_t kNamed = 3;
    put(out_, "Records of ");
    for (std::size_t i = 0; i < paths_.size() && i < kNamed; ++i) {
        if (i > 0) put(out_, i + 1 == paths_.size() ? " and " : ", ");
        write_xml_utf8(out_, paths_[i]);
    }
    if (paths_.size() > kNamed) {
        put(out_, " and ");
        write_number(out_, paths_.size() - kNamed);
        put(out_, paths_.size() - kNamed == 1 ? " more file" : " more files");
    }
}

void HtmlPageWriter::end() {
    put(out_, page_assets::kBeforeTitle);
    write_title();
    put(out_, page_assets::kBeforeData);

    // The JSON goes out piece by piece, each made safe for the element.
    const auto json = [this](std::string_view piece) { write_script_safe_json(out_, piece); };
    const auto column = [&](std::string_view key, std::string_view values) {
        json(",\"");
        json(key);
        json("\":[");
        json(values);
        json("]");
    };
    json("{\"files\":[");
    for (std::size_t i = 0; i < file_runs_.size(); ++i) {
        if (i > 0) json(",");
        json(file_runs_[i].path_json);
    }
    json("],\"file_records\":[");
    for (std::size_t i = 0; i < file_runs_.size(); ++i) {
        if (i > 0) json(",");
        std::string count;
        StringSink sink{count};
        write_number(sink, file_runs_[i].records);
        json(count);
    }
    json("],\"kind\":\"");
    json(kinds_);
    json("\"");
    column("offset", offset_.json);
    column("ident", ident_.json);
    column("name", name_.json);
    column("latitude_deg", latitude_.json);
    column("longitude_deg", longitude_.json);
    column("elevation_m", elevation_m_.json);
    column("elevation_ft", elevation_ft_.json);
    column("frequency_khz", frequency_.json);
    column("course_deg", course_.json);
    column("text", text_.json);

    // Each ring flat: longitude, latitude, longitude, latitude, ...
    std::string land;
    StringSink sink{land};
    for (std::size_t i = 0; i < land_.size(); ++i) {
        if (i > 0) land += ',';
        land += '[';
        for (std::size_t j = 0; j < land_[i].size(); ++j) {
            if (j > 0) land += ',';
            write_number(sink, land_[i][j].longitude_deg);
            land += ',';
            write_number(sink, land_[i][j].latitude_deg);
        }
        land += ']';
    }
    column("land", land);
    std::string credit;
    StringSink credit_sink{credit};
    write_json_string(credit_sink, land_credit_, TextEncoding::utf8);
    json(",\"land_credit\":");
    json(credit);
    json("}");

    put(out_, page_assets::kAfterData);
}

}  // namespace worldexport
