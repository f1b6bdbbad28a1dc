// worldexport [--format csv|jsonl|geojson|svg] [--bbox W,S,E,N] [--paper A4..A0]
// PATH...: the records of world files as data, or their navaids as a map.
// main parses the command line, picks the format's writer and returns the
// status of the run; usage errors are status 2.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "print/output.hpp"
#include "formats/csv_writer.hpp"
#include "run/export_run.hpp"
#include "formats/geojson_writer.hpp"
#include "formats/jsonl_writer.hpp"
#include "map/paper.hpp"
#include "map/svg_map_writer.hpp"
#include "records/region.hpp"
#include "records/region_filter.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The formats. A new one is a name here and a case in run_format.
enum class Format { csv, jsonl, geojson, svg };

const std::vector<std::pair<std::string, Format>> kFormats{
    {"csv", Format::csv},
    {"jsonl", Format::jsonl},
    {"geojson", Format::geojson},
    {"svg", Format::svg},
};

// A region keeps the stations inside it (RegionFilter) and no texts.
template <class Writer>
int run(const std::vector<std::string>& paths, const worldexport::MapOptions& options) {
    print::Output out(stdout);
    Writer writer(out);
    if (!options.region) return worldexport::export_files(paths, writer, out, stderr);
    worldexport::RegionFilter<Writer> filter(writer, *options.region);
    return worldexport::export_files(paths, filter, out, stderr);
}

// The map names the files in its title, keeps to the region itself (it is
// the view), and the stations it could not place are told in one line.
int run_map(const std::vector<std::string>& paths, const worldexport::MapOptions& options) {
    print::Output out(stdout);
    worldexport::SvgMapWriter writer(out, paths, options);
    const int status = worldexport::export_files(paths, writer, out, stderr);
    worldexport::report_left_off(stderr, writer.stations_left_off());
    return status;
}

int run_format(Format format, const std::vector<std::string>& paths, const worldexport::MapOptions& options) {
    switch (format) {
        case Format::csv: return run<worldexport::CsvWriter>(paths, options);
        case Format::jsonl: return run<worldexport::JsonlWriter>(paths, options);
        case Format::geojson: return run<worldexport::GeojsonWriter>(paths, options);
        case Format::svg: return run_map(paths, options);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: CR LF only where a format asks for it.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    CLI::App app{"Writes the records of world files as CSV, JSON Lines or GeoJSON, or a map of their navaids as SVG, "
                 "on standard output.",
                 "worldexport"};
    app.set_version_flag("--version", "worldexport " PROGRAM_VERSION, "Print the version and exit");
    std::vector<std::string> names;
    for (const auto& format : kFormats) names.push_back(format.first);
    std::string format_name = names.front();
    std::vector<std::string> paths;
    app.add_option("--format", format_name, "Output format (default " + names.front() + ")")
        ->check(CLI::IsMember(names))
        ->type_name("FORMAT");
    std::string bbox;
    app.add_option("--bbox", bbox, "Only the stations inside WEST,SOUTH,EAST,NORTH (degrees; WEST > EAST crosses 180)")
        ->type_name("W,S,E,N")
        ->check(CLI::Validator([](std::string& v) { return worldexport::parse_region(v).error; }, "W,S,E,N"));
    std::string paper = "A4";
    app.add_option("--paper", paper, "Sheet of the svg map, landscape: A4 (default), A3, A2, A1 or A0")
        ->type_name("SIZE")
        ->check(CLI::Validator([](std::string& v) { return worldexport::paper_named(v) ? "" : "not a sheet: " + v; },
                               "A4|A3|A2|A1|A0"));
    app.add_option("PATH", paths, "World files, exported in order")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are printed on standard output with status 0;
        // anything else is a usage error, told on standard error.
        const int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }
    worldexport::MapOptions options;
    options.paper = worldexport::paper_named(paper).value_or(worldexport::Paper::a4);
    if (!bbox.empty()) options.region = worldexport::parse_region(bbox).region;
    for (const auto& [name, format] : kFormats) {
        if (name == format_name) return run_format(format, paths, options);
    }
    return 2;
}
