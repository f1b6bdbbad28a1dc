/*
 * Builds one HTML page that carries a whole export as a JSON object inside it. Records are
 * gathered by column, not by row: record() appends each record's values to per-field text and
 * writes nothing to the output. end() then writes the page front to back, with the title, the JSON
 * and the land rings set between fixed pieces of page text. It therefore has to be called once,
 * after the last record, and memory grows with the number of records.
 */
#include "page/html_page_writer.hpp"

#include <type_traits>
#include <string_view>
#include <utility>

#include "encoding/json_string.hpp"
#include "encoding/valid_utf8.hpp"
#include "encoding/xml_text.hpp"
#include "formats/json_value.hpp"
#include "land/land_clip.hpp"
#include "numbers/decimal_text.hpp"
#include "numbers/number_text.hpp"
#include "page/page_assets.hpp"
#include "page/script_safe_json.hpp"
#include "print/string_sink.hpp"
#include "records/record_kind_name.hpp"

namespace worldexport {

namespace {

void put(print::Output& out, std::string_view s) { out.write(s.data(), s.size()); }

// One letter for each record, so that the kinds form a single string in which position i is record
// i. The fallback keeps that string in step with the columns for a value outside the enumerators.
char kind_letter(RecordKind kind) {
    switch (kind) {
        case RecordKind::vor: return 'v';
        case RecordKind::ndb: return 'n';
        case RecordKind::placement: return 'p';
        case RecordKind::atis: return 'a';
    }
    return '?';
}

}  // namespace

// The land is read only in end(), so the caller's points must live until then.
HtmlPageWriter::HtmlPageWriter(print::Output& out, std::vector<std::string> paths, LandRings land,
                               std::string_view land_credit)
    : out_(out), paths_(std::move(paths)), land_(land), land_credit_(valid_utf8(land_credit)) {}

// land_ is built from natural_earth_, so natural_earth_ must be declared before it in the class:
// members are initialised in declaration order, not in the order written here.
HtmlPageWriter::HtmlPageWriter(print::Output& out, std::vector<std::string> paths)
    : out_(out),
      paths_(std::move(paths)),
      natural_earth_(map::clip_land(map::LandScale::coarse_110m, {-180, -90, 180, 90})),
      land_(natural_earth_),
      land_credit_("Land: Natural Earth (public domain)") {}

void HtmlPageWriter::record(const ExportRecord& r) {
    // Consecutive records of one file share a run. Files A, A, B, A give runs of 2, 1 and 1, so a
    // path that returns is listed again. The empty() test matters when the first path is itself
    // empty: it would equal the initial paths_run_file_, and back() would be called on an empty
    // vector.
    if (file_runs_.empty() || r.file != std::string_view(paths_run_file_)) {
        paths_run_file_.assign(r.file);
        std::string_view json = path_.get(r.file, [](auto& sink, std::string_view path) {
            write_json_string(sink, path, TextEncoding::utf8);
        });
        file_runs_.push_back({std::string(json), 0});
    }
    ++file_runs_.back().records;

    for_each_export_field([&](const auto& field, auto index) {
        const auto value = field.get(r);
        using Value = std::remove_const_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, FilePath>) {
            // The runs above hold the path.
        } else if constexpr (std::is_same_v<Value, RecordKind>) {
            kinds_ += kind_letter(value);
        } else {
            // end() puts this text between brackets as it stands, so the separators must already
            // be in it.
            columns_[index].separate();
            print::StringSink sink{columns_[index].json};
            write_json_value(sink, value);
        }
    });
}

void HtmlPageWriter::write_title() {
    // A long batch would make a title no tab can show: the first few paths
    // name it, the rest are counted.
    constexpr std::size_t kNamed = 3;
    put(out_, "Records of ");
    for (std::size_t i = 0; i < paths_.size() && i < kNamed; ++i) {
        // Two paths read "a and b", three "a, b and c"; with five, the third still takes a comma
        // and the count follows: "a, b, c and 2 more files".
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
    // Starts with a comma, so a member must already stand before it in the object. Empty values
    // give an empty array.
    const auto column = [&](std::string_view key, std::string_view values) {
        json(",\"");
        json(key);
        json("\":[");
        json(values);
        json("]");
    };
    // The field table itself, so that the script builds its columns from
    // it: each field's name, type and unit (null where it has none), in the
    // table's order.
    json("{\"fields\":[");
    for (std::size_t i = 0; i < kExportFieldCount; ++i) {
        if (i > 0) json(",");
        json("{\"name\":\"");
        json(kExportFieldNames[i]);
        json("\",\"type\":\"");
        json(field_type_name(kExportFieldTypes[i]));
        json("\",\"unit\":");
        if (kExportFieldUnits[i].empty()) {
            json("null");
        } else {
            json("\"");
            json(kExportFieldUnits[i]);
            json("\"");
        }
        json("}");
    }
    json("],\"files\":[");
    for (std::size_t i = 0; i < file_runs_.size(); ++i) {
        if (i > 0) json(",");
        // The path was quoted and escaped in record(), so no quotes are added here.
        json(file_runs_[i].path_json);
    }
    // Parallel to files: counts of 2, 1 and 1 place record 2, counting from 0, in the second run.
    json("],\"file_records\":[");
    for (std::size_t i = 0; i < file_runs_.size(); ++i) {
        if (i > 0) json(",");
        std::string count;
        print::StringSink sink{count};
        write_number(sink, file_runs_[i].records);
        json(count);
    }
    json("],\"kind\":\"");
    json(kinds_);
    json("\"");
    for (std::size_t i = 0; i < kExportFieldCount; ++i) {
        // Both are already in the object, the path as files with file_records and the kind as its
        // string of letters.
        if (kExportFieldTypes[i] == FieldType::path || kExportFieldTypes[i] == FieldType::kind) continue;
        column(kExportFieldNames[i], columns_[i].json);
    }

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
            write_decimal(sink, land_[i][j].lon, 3);
            land += ',';
            write_decimal(sink, land_[i][j].lat, 3);
        }
        land += ']';
    }
    column("land", land);
    std::string credit;
    print::StringSink credit_sink{credit};
    write_json_string(credit_sink, land_credit_, TextEncoding::utf8);
    json(",\"land_credit\":");
    json(credit);
    json("}");

    put(out_, page_assets::kAfterData);
}

}  // namespace worldexport
