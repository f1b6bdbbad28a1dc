// worldexport [--format csv|jsonl|geojson|geojsonseq|gpx|kml|svg|html] [--bbox W,S,E,N]
// [--paper A4..A0[-portrait|-landscape]] PATH...: the records of world files as data, their
// navaids as a map, or a page to explore them. main picks the format's
// writer and returns the status of the run; usage errors are status 2.
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "export_run/command_line.hpp"
#include "formats/csv_writer.hpp"
#include "formats/geojson_seq_writer.hpp"
#include "formats/geojson_writer.hpp"
#include "formats/gpx_writer.hpp"
#include "formats/jsonl_writer.hpp"
#include "formats/kml_writer.hpp"
#include "formats/stations_left_out.hpp"
#include "land/land_clip.hpp"
#include "map/svg_map_writer.hpp"
#include "page/html_page_writer.hpp"
#include "port/utf8_arguments.hpp"
#include "print/output.hpp"
#include "records/region.hpp"
#include "records/region_filter.hpp"
#include "walk/record_walk.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The formats. A new one is a name here and a case in run_format.
enum class Format { csv, jsonl, geojson, geojsonseq, gpx, kml, svg, html };

const std::vector<std::pair<std::string, Format>> kFormats{
    {"csv", Format::csv},
    {"jsonl", Format::jsonl},
    {"geojson", Format::geojson},
    {"geojsonseq", Format::geojsonseq},
    {"gpx", Format::gpx},
    {"kml", Format::kml},
    {"svg", Format::svg},
    {"html", Format::html},
};

// Exports the files through the writer; a region keeps the stations inside
// it (RegionFilter) and no texts.
template <class Writer>
int export_within(const std::vector<std::string>& paths, const std::optional<records::Region>& region,
                  Writer& writer, print::Output& out) {
    if (!region) return walk::walk_files(paths, writer, out, stderr);
    records::RegionFilter<Writer> filter(writer, *region);
    return walk::walk_files(paths, filter, out, stderr);
}

template <class Writer>
int run(const std::vector<std::string>& paths, const std::optional<records::Region>& region) {
    print::Output out(stdout);
    Writer writer(out);
    return export_within(paths, region, writer, out);
}

// The writer of a format of positions, with the texts it was handed
// counted on their way past it: it writes none of them.
template <class Writer>
struct TextsCounted {
    Writer& writer;
    formats::TextsLeftOut texts;

    void begin() { writer.begin(); }
    void record(const records::ExportRecord& r) {
        texts.count(r);
        writer.record(r);
    }
    void end() { writer.end(); }
};

// GeoJSON tells in one line the stations it could give no geometry, and in
// another the texts it left out. (A region has already kept no texts.)
template <class Writer>
int run_geojson(const std::vector<std::string>& paths, const std::optional<records::Region>& region) {
    print::Output out(stdout);
    Writer writer(out);
    TextsCounted<Writer> counted{writer, {}};
    const int status = export_within(paths, region, counted, out);
    // After a failed write the run was cut short: only that failure is told.
    if (out.failed()) return status;
    formats::report_without_geometry(stderr, writer.stations_without_geometry());
    formats::report_texts_left_out(stderr, counted.texts);
    return status;
}

// GPX and KML have no place for a station off the globe: one line counts
// those left out, another the texts.
template <class Writer>
int run_positions(const std::vector<std::string>& paths, const std::optional<records::Region>& region) {
    print::Output out(stdout);
    Writer writer(out);
    TextsCounted<Writer> counted{writer, {}};
    const int status = export_within(paths, region, counted, out);
    if (out.failed()) return status;
    formats::report_stations_left_out(stderr, writer.stations_left_out());
    formats::report_texts_left_out(stderr, counted.texts);
    return status;
}

// The map names the files in its title, keeps to the region itself (it is
// the view), and the stations it could not place are told in one line.
int run_map(const std::vector<std::string>& paths, const worldexport::ExportOptions& options) {
    print::Output out(stdout);
    worldexport::SvgMapWriter writer(out, paths, worldexport::MapOptions{options.sheet.paper, options.region, options.sheet.orientation});
    const int status = walk::walk_files(paths, writer, out, stderr);
    worldexport::report_left_off(stderr, writer.stations_left_off());
    return status;
}

// The page names the files in its title and draws Natural Earth's land
// under the stations. A region keeps the stations inside it, as in the data
// formats.
int run_page(const std::vector<std::string>& paths, const std::optional<records::Region>& region) {
    print::Output out(stdout);
    page::HtmlPageWriter writer(out, paths);
    return export_within(paths, region, writer, out);
}

int run_format(Format format, const std::vector<std::string>& paths, const worldexport::ExportOptions& options) {
    print::unbuffered_stdout();
    switch (format) {
        case Format::csv: return run<formats::CsvWriter>(paths, options.region);
        case Format::jsonl: return run<formats::JsonlWriter>(paths, options.region);
        case Format::geojson: return run_geojson<formats::GeojsonWriter>(paths, options.region);
        case Format::geojsonseq: return run_geojson<formats::GeojsonSeqWriter>(paths, options.region);
        case Format::gpx: return run_positions<formats::GpxWriter>(paths, options.region);
        case Format::kml: return run_positions<formats::KmlWriter>(paths, options.region);
        case Format::svg: return run_map(paths, options);
        case Format::html: return run_page(paths, options.region);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: CR LF only where a format asks for it.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // The arguments as the user typed them, in UTF-8 on every platform.
    port::Utf8Arguments arguments(argc, argv);
    std::vector<std::string> names;
    for (const auto& format : kFormats) names.push_back(format.first);
    const worldexport::ParsedCommandLine parsed =
        worldexport::parse_command_line(arguments.argc(), arguments.argv(), names, std::cout, std::cerr);
    if (!parsed.command) return parsed.status;
    const auto& [format_name, paths, options] = *parsed.command;
    for (const auto& [name, format] : kFormats) {
        if (name == format_name) return run_format(format, paths, options);
    }
    return 2;
}
