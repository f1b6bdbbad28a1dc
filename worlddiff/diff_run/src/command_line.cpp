/*
 * Turns the arguments into DiffOptions, or into an exit status when there is nothing to run. The
 * option and the two paths are bound to local variables first, parse() fills these, and only then
 * can the paths be checked and the format's name be looked up. One table of names and formats
 * serves both the choices offered and that lookup, so the two cannot drift apart.
 */
#include "diff_run/command_line.hpp"

#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

#include "arguments/command_line.hpp"
#include "walk/record_walk.hpp"

namespace worlddiff {

ParsedCommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    arguments::CommandLine line("worlddiff",
                                "Writes what differs between two world files: a review in text, or the edits, as CSV "
                                "or JSON Lines, that worldpatch applies to OLD to give it NEW's values, or a page of "
                                "both as HTML.",
                                "worlddiff " PROGRAM_VERSION);
    const std::vector<std::pair<std::string, DiffFormat>> formats{
        {"text", DiffFormat::text}, {"csv", DiffFormat::csv}, {"jsonl", DiffFormat::jsonl}, {"html", DiffFormat::html}};
    std::vector<std::string> format_names;
    for (const auto& f : formats) format_names.push_back(f.first);
    std::string format = "text";
    DiffOptions options;
    line.add_choice("--format", format, format_names, "Output format: text (default), csv, jsonl or html")
        ->type_name("FORMAT");
    line.add_argument("OLD", options.old_path, "The world before; - is standard input");
    line.add_argument("NEW", options.new_path, "The world after; - is standard input");
    // A status from parse() ends the run here; without one the bound variables are ready to use.
    if (const auto status = line.parse(argc, argv, out, err)) return {std::nullopt, *status};
    // Standard input can be read once: the run refuses it too, for callers
    // that come without a command line.
    if (options.old_path == walk::kStandardInput && options.new_path == walk::kStandardInput) {
        return {std::nullopt, line.usage_error(err, "standard input ('-') may be named only once")};
    }
    // For "jsonl" the loop passes over text and csv and takes DiffFormat::jsonl. A name outside
    // the table would leave the default of DiffOptions, text.
    for (const auto& [name, f] : formats) {
        if (name == format) options.format = f;
    }
    return {options, 0};
}

}  // namespace worlddiff
