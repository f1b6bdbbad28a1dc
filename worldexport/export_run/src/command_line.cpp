/*
 * Turns argv into a command to run or an exit status. Options are declared on one parser object,
 * bound to local variables that parsing fills in. Validators reject a bad box or sheet during the
 * parse, so the code after it only converts accepted text into a region and a sheet. The list of
 * formats must not be empty, as its first name is read unconditionally.
 */
#include "export_run/command_line.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "arguments/command_line.hpp"
#include "map/paper.hpp"
#include "records/region.hpp"
#include "walk/record_walk.hpp"

namespace worldexport {

ParsedCommandLine parse_command_line(int argc, const char* const* argv, const std::vector<std::string>& formats,
                                     std::ostream& out, std::ostream& err) {
    arguments::CommandLine line("worldexport",
                                "Writes the records of world files as CSV, JSON Lines, GeoJSON, GeoJSON text "
                                "sequences, GPX or KML, a map of their navaids as SVG, or a page to explore them as "
                                "HTML, on standard output.",
                                "worldexport " PROGRAM_VERSION);
    CLI::App& app = line.app();
    CommandLine command;
    command.format = formats.front();
    std::string format_help = "Output format: " + formats.front() + " (default)";
    // With csv, jsonl and geojson this gives "csv (default), jsonl or geojson": only the last name
    // gets "or".
    for (std::size_t i = 1; i < formats.size(); ++i) format_help += (i + 1 == formats.size() ? " or " : ", ") + formats[i];
    line.add_choice("--format", command.format, formats, format_help)->type_name("FORMAT");
    // The option keeps a reference to this string, so it must outlive the parse below.
    std::string bbox;
    app.add_option("--bbox", bbox, "Only the stations inside WEST,SOUTH,EAST,NORTH (degrees; WEST > EAST crosses 180)")
        ->type_name("W,S,E,N")
        ->check(CLI::Validator([](std::string& v) { return records::parse_region(v).error; }, ""));
    std::string paper = "A4";
    app.add_option("--paper", paper,
                   "Sheet of the svg map: A4 (default), A3, A2, A1 or A0, portrait or landscape as the map is "
                   "taller or wider; A4-portrait, A4-landscape (and so on) to choose")
        ->type_name("SIZE")
        ->check(CLI::Validator([](std::string& v) { return sheet_named(v) ? "" : "not a sheet: " + v; }, ""));
    line.add_arguments("PATH", command.paths, "World files, exported in order; - is standard input", true);

    if (const auto status = line.parse(argc, argv, out, err)) return {std::nullopt, *status};
    // Checked after the parse, which fills the paths: "-", "a", "-" counts 2 and is refused.
    if (std::count(command.paths.begin(), command.paths.end(), std::string(walk::kStandardInput)) > 1) {
        return {std::nullopt, line.usage_error(err, "standard input ('-') may be named only once")};
    }
    command.options.sheet = sheet_named(paper).value_or(Sheet{});
    // Parsed again because the validator passes on only the error, not the region.
    if (!bbox.empty()) command.options.region = records::parse_region(bbox).region;
    return {std::move(command), 0};
}

}  // namespace worldexport
