// The command line of worldcheck: [--format FORMAT] [--only CHECK,...]
// [--skip CHECK,...] [--fail-on SEVERITY] [--RANGE-range NM ...]
// [--known FILE] [--list-checks] [--] PATH..., with --help and --version. Parsed apart
// from main, so that tests run it in-process.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "checks/check_options.hpp"

namespace worldcheck {

enum class Format { text, csv, jsonl, geojson, html };

struct CheckCommand {
    Format format = Format::text;
    std::vector<std::string> paths;
    CheckOptions options;
    // The file of findings judged already (check_run/known_findings.hpp).
    std::optional<std::string> known_path;
};

// A command to run, or the status to exit with at once: 0 after help, the
// version or the list of checks on out, 2 after a usage error on err.
struct ParsedCheckCommand {
    std::optional<CheckCommand> command;
    int status = 0;
};

ParsedCheckCommand parse_check_command(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The table of checks as --list-checks prints it, one line a check: name,
// severity, default distance and its option, what it finds. The manual
// shows the same lines.
std::string check_list();

}  // namespace worldcheck
