#include "diff_run/command_line.hpp"

#include <CLI/CLI.hpp>

#include <map>
#include <string>

namespace worlddiff {

ParsedCommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Writes what differs between two world files: a review in text, or the edits, as CSV or JSON "
                 "Lines, that worldpatch applies to OLD to give it NEW's values, or a page of both as HTML.",
                 "worlddiff"};
    // Only - and -- start options, on Windows too: /tmp/w/WORLD3.SCX is a path.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "worlddiff " PROGRAM_VERSION, "Print the version and exit");
    const std::map<std::string, DiffFormat> formats{
        {"text", DiffFormat::text}, {"csv", DiffFormat::csv}, {"jsonl", DiffFormat::jsonl}, {"html", DiffFormat::html}};
    DiffOptions options;
    app.add_option("--format", options.format, "Output format: text (default), csv, jsonl or html")
        ->transform(CLI::CheckedTransformer(formats))
        ->type_name("FORMAT");
    app.add_option("OLD", options.old_path, "The world before; - is standard input")->required();
    app.add_option("NEW", options.new_path, "The world after; - is standard input")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return {std::nullopt, status == 0 ? 0 : 2};
    }
    return {options, 0};
}

}  // namespace worlddiff
