// The html format: one HTML page, a file that opens offline in any browser,
// to explore the records of a run: a map of the stations over land that pans
// and zooms, a search, a filter by kind, and a table of every record with
// every export field, sortable.
//
// The page is self-contained: its script, its style, the records and the
// land are inline, and its Content-Security-Policy allows nothing else (no
// network, no script but its own, by hash). The records go in as one JSON
// document of columns (an array per field) in a <script
// type="application/json"> element, written so that no text of a world file
// can end that element (script_safe_json.hpp); the page's script puts texts
// into the document as text only.
//
// Numbers are written by the exports' own number writer, so that the page
// can show them digit for digit as the CSV export does; texts are decoded
// from code page 437 as everywhere else. The columns can only be written
// once every record is known, so the writer keeps the JSON text of each
// column until end(): memory grows with the page, about its size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoding/encoded_path.hpp"
#include "page/column_text.hpp"
#include "page/land_rings.hpp"
#include "page/page_assets.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"
#include "records/export_record.hpp"

namespace page {

class HtmlPageWriter {
public:
    // The paths name the files in the page's title. The land is drawn under
    // the stations, and land_credit (its source, say) shown with it; both
    // are read only during end().
    HtmlPageWriter(print::Output& out, std::vector<std::string> paths, LandRings land,
                   std::string_view land_credit = {});
    // The page of the program: Natural Earth's land of the whole world at
    // 1:110m, over which the page pans and zooms, credited as such; and for
    // a closer view the land at 1:50m and the borders between countries at
    // both scales, as compact text (see lines_text in the writer).
    HtmlPageWriter(print::Output& out, std::vector<std::string> paths);

    void begin() {}
    void record(const records::ExportRecord& r);
    void end();

    // For another program's page built on this one, all before end(): its
    // own assets, made by the generator with script parts and style of its
    // own; its title in place of "Records of ..."; fields of text beside the
    // export's, each in the page's field table after the field named (a
    // text, a GeoJSON property, no unit), its values the JSON texts
    // (strings or null) comma separated, one a record; and more members of
    // the data object, under keys the page does not use, as JSON text.
    // Every piece is made safe for the element as the records are.
    using Assets = assets::PageText;
    void use_assets(const Assets& assets) { assets_ = assets; }
    void set_title(std::string title) { title_ = std::move(title); }
    void add_text_field(std::string name, std::string after, std::string values_json) {
        own_fields_.push_back({std::move(name), std::move(after), std::move(values_json)});
    }
    void add_data(std::string key, std::string json) { own_data_.push_back({std::move(key), std::move(json)}); }

private:
    // The JSON text of one column so far: its values, comma separated,
    // already safe for the page's element (script_safe_json.hpp).
    struct Column {
        ColumnText json;
        void separate() {
            if (!json.empty()) json.write(",", 1);
        }
        // A text value, null when absent: a plain one, as nearly every text
        // of a world file is, goes in with its comma and quotes in one
        // piece of the column's room; any other through the escapes.
        void text(const std::optional<std::string_view>& value);
        // A number or a digest, its comma in the same room as its digits.
        template <class Value>
        void value(const Value& value);
    };

    void write_title();
    template <class Json>
    void write_field_table(Json& json) const;
    template <class Json>
    void write_land(Json& json) const;

    print::Output& out_;
    std::vector<std::string> paths_;
    std::vector<land::GeoRing> natural_earth_;  // the land the writer clipped itself, if any
    // The fine land and the borders, each its JSON string; empty when the
    // caller gave the land.
    std::string fine_land_json_;
    std::string borders_json_;
    std::string fine_borders_json_;
    LandRings land_;
    std::string land_credit_;

    // Records come file by file: each run of records of one path is its
    // JSON-encoded path and the number of records.
    struct FileRun {
        std::string path_json;
        std::uint64_t records = 0;
    };
    std::vector<FileRun> file_runs_;
    std::string paths_run_file_;  // the path of the last run
    encoding::EncodedPath path_;

    std::string kinds_;  // one letter per record: v, n, p or a
    // One column per export field, index-aligned with the field table; the
    // path's and the kind's stay empty, as the runs and kinds_ hold them.
    std::array<Column, records::kExportFieldCount> columns_;

    Assets assets_ = assets::kPage;
    std::string title_;
    struct OwnField {
        std::string name, after, values_json;
    };
    std::vector<OwnField> own_fields_;
    std::vector<std::pair<std::string, std::string>> own_data_;
};

}  // namespace page
