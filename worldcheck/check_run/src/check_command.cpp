/*
 * Turns the command line into a CheckCommand, or into an exit status when there is nothing to run.
 * The options are first bound to local strings, which the parse fills; only then are distances,
 * check names and choices turned into values, and a bad distance or check name ends in a usage
 * error. --list-checks returns before any of that, so it needs no path. The tables of formats and
 * severities serve both for the names offered and for the way back to their values.
 */
#include "check_run/check_command.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "arguments/command_line.hpp"
#include "walk/record_walk.hpp"

namespace worldcheck {

namespace {

// A name added here is offered by --format and mapped back after the parse; the option's help text
// lists the names separately.
const std::vector<std::pair<std::string, Format>> kFormats{
    {"text", Format::text}, {"csv", Format::csv}, {"jsonl", Format::jsonl},
    {"geojson", Format::geojson}, {"html", Format::html},
};

// none maps to no severity, which leaves fail_on empty; write_findings then returns 0 whatever was
// found, once the output is written.
const std::vector<std::pair<std::string, std::optional<Severity>>> kFailOn{
    {"error", Severity::error}, {"warning", Severity::warning}, {"info", Severity::info}, {"none", std::nullopt}};

// A distance in NM: a decimal number, not negative, the whole argument.
std::optional<double> parse_distance(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads inf and nan, hence isfinite; ptr != end refuses trailing text, so 2.5
    // passes while 2.5NM, a leading space and an empty argument do not.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// The names of a comma-separated list, or the first that names no check.
struct CheckList {
    std::vector<Check> checks;
    std::optional<std::string> unknown;
};

CheckList parse_checks(const std::string& text) {
    CheckList list;
    std::size_t at = 0;
    // For a,b the first turn finds the comma at 1, takes a and moves to 2; the second finds none,
    // takes b and returns. Nothing is trimmed, and an empty piece is looked up like any other
    // name.
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string name = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (const auto check = check_named(name)) {
            list.checks.push_back(*check);
        } else {
            list.unknown = name;
            return list;
        }
        if (comma == std::string::npos) return list;
        at = comma + 1;
    }
}

std::string default_text(const CheckInfo& info) {
    if (info.range == Range::none) return "-";
    const RangeInfo& r = range_info(info.range);
    char number[32];
    // %g drops trailing zeros, so 5.0 shows as 5.
    std::snprintf(number, sizeof number, "%g", r.default_nm);
    return std::string(number) + " NM " + std::string(r.option);
}

}  // namespace

std::string check_list() {
    std::string list;
    for (const CheckInfo& info : kChecks) {
        char line[256];
        // The precision of %.*s bounds the last column, so finding need not end in a null byte, as
        // the other columns, copied into strings, do.
        std::snprintf(line, sizeof line, "%-20s %-8s %-30s %.*s\n", std::string(info.name).c_str(),
                      std::string(severity_name(info.severity)).c_str(), default_text(info).c_str(),
                      static_cast<int>(info.finding.size()), info.finding.data());
        list += line;
    }
    return list;
}

ParsedCheckCommand parse_check_command(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    arguments::CommandLine line("worldcheck",
                                "Checks world files for what is wrong in them: frequency clashes, duplicate idents, "
                                "stations off the globe or at sea, bad frequencies and texts. All the files given "
                                "are checked as one set.",
                                "worldcheck " PROGRAM_VERSION);
    CLI::App& app = line.app();
    CheckCommand command;
    std::string format = "text";
    std::vector<std::string> format_names;
    for (const auto& f : kFormats) format_names.push_back(f.first);
    line.add_choice("--format", format, format_names, "Output format: text (default), csv, jsonl, geojson or html")
        ->type_name("FORMAT");
    std::string only;
    std::string skip;
    app.add_option("--only", only, "Make only these checks")->type_name("CHECK,...");
    app.add_option("--skip", skip, "Leave out these checks")->type_name("CHECK,...");
    std::string fail_on = "error";
    std::vector<std::string> fail_names;
    for (const auto& f : kFailOn) fail_names.push_back(f.first);
    line.add_choice("--fail-on", fail_on, fail_names,
                    "Status 4 for findings of this severity or graver: error (default), warning, info or none")
        ->type_name("SEVERITY");
    // One text per distance option, indexed by its Range value. CLI11 writes into these strings
    // during the parse, so they have to live until it is done.
    std::array<std::string, kRangeCount> ranges;
    for (const RangeInfo& r : kRanges) {
        char help[96];
        std::snprintf(help, sizeof help, "Distance of its checks in NM (default %g)", r.default_nm);
        app.add_option(std::string(r.option), ranges[static_cast<std::size_t>(r.range)], help)->type_name("NM");
    }
    std::string known;
    app.add_option("--known", known, "Leave out the findings whose ids FILE lists (ids one a line, or "
                                     "worldcheck's CSV or JSON Lines), and count them")
        ->type_name("FILE");
    bool list_checks = false;
    app.add_flag("--list-checks", list_checks, "Print the checks, their severities and defaults, and exit");
    // Required but for --list-checks, so checked below.
    line.add_arguments("PATH", command.paths, "World files, checked as one set; - is standard input", false);

    // A status here means the parse has already answered, for help, the version or a usage error,
    // and there is no command.
    if (const auto status = line.parse(argc, argv, out, err)) return {std::nullopt, *status};
    if (list_checks) {
        out << check_list();
        return {std::nullopt, 0};
    }
    for (const RangeInfo& r : kRanges) {
        const std::string& text = ranges[static_cast<std::size_t>(r.range)];
        // An option not given keeps the distance range_nm already holds.
        if (app.count(std::string(r.option)) == 0) continue;
        const auto value = parse_distance(text);
        if (!value) {
            return {std::nullopt, line.usage_error(err, std::string(r.option) +
                                                             ": not a distance in NM (a number, 0 or more): '" +
                                                             text + "'")};
        }
        command.options.range_nm[static_cast<std::size_t>(r.range)] = *value;
    }
    // --only comes first: it clears the whole set and turns its own checks on, and --skip then
    // turns its checks off. With --only A,B --skip B just A stays on, whatever order the user
    // typed them in.
    for (const auto& [option, text, keep] : {std::tuple{"--only", &only, true}, std::tuple{"--skip", &skip, false}}) {
        if (app.count(option) == 0) continue;
        const CheckList list = parse_checks(*text);
        if (list.unknown) {
            return {std::nullopt, line.usage_error(err, std::string(option) + ": no check named '" +
                                                             *list.unknown + "' (worldcheck --list-checks names them)")};
        }
        if (keep) command.options.enabled.fill(false);
        for (const Check c : list.checks) command.options.enabled[static_cast<std::size_t>(c)] = keep;
    }
    if (app.count("--known") != 0) command.known_path = known;
    for (const auto& [name, severity] : kFailOn) {
        if (name == fail_on) command.options.fail_on = severity;
    }
    for (const auto& [name, f] : kFormats) {
        if (name == format) command.format = f;
    }
    if (command.paths.empty()) {
        return {std::nullopt, line.usage_error(err, arguments::CommandLine::missing_argument("PATH"))};
    }
    // A second - would find standard input already read to its end by the first.
    if (std::count(command.paths.begin(), command.paths.end(), std::string(walk::kStandardInput)) > 1) {
        return {std::nullopt, line.usage_error(err, "standard input ('-') may be named only once")};
    }
    // run_check keeps a file's index in 16 bits; 65535 paths use the indexes 0 to 65534.
    if (command.paths.size() > std::numeric_limits<std::uint16_t>::max()) {
        return {std::nullopt, line.usage_error(err, "more than 65535 files at once")};
    }
    return {std::move(command), 0};
}

}  // namespace worldcheck
