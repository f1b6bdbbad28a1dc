// The command line of worldexport: [--format FORMAT] [--bbox W,S,E,N]
// [--paper A4..A0[-portrait|-landscape]] [--] PATH..., with --help and --version. Parsed here rather than in main so that the tests
// run it in-process; the messages go to the streams passed in.
//
// Anything before "--" that begins with "-" and is no option is a usage
// error that says how to name such a file: a file "-dash.scx" would
// otherwise read as the options -d, -a, ... "-" alone is standard input,
// which can be read once only, so it may be named once.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "map/paper.hpp"
#include "records/region.hpp"

namespace worldexport {

// What the options ask for beyond the format: the region, which every
// format keeps to, and the sheet, which only the map uses.
struct ExportOptions {
    std::optional<records::Region> region;
    Sheet sheet;
};

struct CommandLine {
    std::string format;  // one of the names given to parse_command_line
    std::vector<std::string> paths;
    ExportOptions options;
};

// Either a command to run, or the status to exit with at once: 0 after help
// or the version was printed on out, 2 after a usage error on err.
struct ParsedCommandLine {
    std::optional<CommandLine> command;
    int status = 0;
};

// formats: the names --format takes; the first is the default.
ParsedCommandLine parse_command_line(int argc, const char* const* argv, const std::vector<std::string>& formats,
                                     std::ostream& out, std::ostream& err);

}  // namespace worldexport
