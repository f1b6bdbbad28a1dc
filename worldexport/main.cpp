// worldexport [--format csv|jsonl|geojson|geojsonseq|svg] PATH...: the records of
// world files as data, or their navaids as a map. main parses the command line, picks the format's writer
// and returns the status of the run; usage errors are status 2.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <utility>
#include <string>
#include <vector>

#include "print/output.hpp"
#include "formats/csv_writer.hpp"
#include "run/export_run.hpp"
#include "formats/geojson_writer.hpp"
#include "formats/geojson_seq_writer.hpp"
#include "formats/jsonl_writer.hpp"
#include "map/svg_map_writer.hpp"
#include "port/utf8_arguments.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The formats. A new one is a name here and a case in run_format.
enum class Format { csv, jsonl, geojson, geojsonseq, svg };

const std::vector<std::pair<std::string, Format>> kFormats{
    {"csv", Format::csv},
    {"jsonl", Format::jsonl},
    {"geojson", Format::geojson},
    {"geojsonseq", Format::geojsonseq},
    {"svg", Format::svg},
};

template <class Writer>
int run(const std::vector<std::string>& paths) {
    print::Output out(stdout);
    Writer writer(out);
    return worldexport::export_files(paths, writer, out, stderr);
}

// The map names the files in its title, and the stations it could not
// place are told in one line.
int run_map(const std::vector<std::string>& paths) {
    print::Output out(stdout);
    worldexport::SvgMapWriter writer(out, paths);
    const int status = worldexport::export_files(paths, writer, out, stderr);
    worldexport::report_left_off(stderr, writer.stations_left_off());
    return status;
}

int run_format(Format format, const std::vector<std::string>& paths) {
    switch (format) {
        case Format::csv: return run<worldexport::CsvWriter>(paths);
        case Format::jsonl: return run<worldexport::JsonlWriter>(paths);
        case Format::geojson: return run<worldexport::GeojsonWriter>(paths);
        case Format::geojsonseq: return run<worldexport::GeojsonSeqWriter>(paths);
        case Format::svg: return run_map(paths);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: CR LF only where a format asks for it.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    CLI::App app{"Writes the records of world files as CSV, JSON Lines, GeoJSON or GeoJSON text sequences, or a map "
                 "of their navaids as SVG, on standard output.",
                 "worldexport"};
    // Only - and -- start options, on Windows too, where CLI11 would
    // otherwise take /name for an option: /tmp/w/WORLD3.SCX is a path.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "worldexport " PROGRAM_VERSION, "Print the version and exit");
    std::vector<std::string> names;
    for (const auto& format : kFormats) names.push_back(format.first);
    std::string format_name = names.front();
    std::vector<std::string> paths;
    app.add_option("--format", format_name, "Output format (default " + names.front() + ")")
        ->check(CLI::IsMember(names))
        ->type_name("FORMAT");
    app.add_option("PATH", paths, "World files, exported in order")->required();
    try {
        port::Utf8Arguments arguments(argc, argv);
        app.parse(arguments.argc(), arguments.argv());
    } catch (const CLI::ParseError& e) {
        // Help and version are printed on standard output with status 0;
        // anything else is a usage error, told on standard error.
        const int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }
    for (const auto& [name, format] : kFormats) {
        if (name == format_name) return run_format(format, paths);
    }
    return 2;
}
