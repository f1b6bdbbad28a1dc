#include "export_run/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "arguments/parse_arguments.hpp"
#include "map/paper.hpp"
#include "records/region.hpp"
#include "walk/record_walk.hpp"

namespace worldexport {

ParsedCommandLine parse_command_line(int argc, const char* const* argv, const std::vector<std::string>& formats,
                                     std::ostream& out, std::ostream& err) {
    CLI::App app{"Writes the records of world files as CSV, JSON Lines, GeoJSON, GeoJSON text sequences, GPX or "
                 "KML, a map of their navaids as SVG, or a page to explore them as HTML, on standard output.",
                 "worldexport"};
    // Only - and -- start options, on Windows too, where CLI11 would
    // otherwise take /name for an option: /tmp/w/WORLD3.SCX is a path.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "worldexport " PROGRAM_VERSION, "Print the version and exit");
    CommandLine command;
    command.format = formats.front();
    app.add_option("--format", command.format, "Output format (default " + formats.front() + ")")
        ->check(CLI::IsMember(formats))
        ->type_name("FORMAT");
    std::string bbox;
    app.add_option("--bbox", bbox, "Only the stations inside WEST,SOUTH,EAST,NORTH (degrees; WEST > EAST crosses 180)")
        ->type_name("W,S,E,N")
        ->check(CLI::Validator([](std::string& v) { return records::parse_region(v).error; }, "W,S,E,N"));
    std::string paper = "A4";
    app.add_option("--paper", paper,
                   "Sheet of the svg map: A4 (default), A3, A2, A1 or A0, portrait or landscape as the map is "
                   "taller or wider; A4-portrait, A4-landscape (and so on) to choose")
        ->type_name("SIZE")
        ->check(CLI::Validator([](std::string& v) { return sheet_named(v) ? "" : "not a sheet: " + v; },
                               "A4|A3|A2|A1|A0[-portrait|-landscape]"));
    app.add_option("PATH", command.paths, "World files, exported in order; - is standard input")->required();
    // Arguments CLI11 does not take are kept, so that one that looks like an
    // option gets a message of its own.
    app.allow_extras();

    if (const auto status = arguments::parse_arguments(app, argc, argv, "worldexport", out, err)) {
        return {std::nullopt, *status};
    }
    if (std::count(command.paths.begin(), command.paths.end(), std::string(walk::kStandardInput)) > 1) {
        err << "worldexport: standard input ('-') may be named only once\n";
        return {std::nullopt, 2};
    }
    command.options.sheet = sheet_named(paper).value_or(Sheet{});
    if (!bbox.empty()) command.options.region = records::parse_region(bbox).region;
    return {std::move(command), 0};
}

}  // namespace worldexport
