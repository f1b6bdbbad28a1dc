// worlddiff's command line: [--format text|csv|jsonl|html] OLD NEW.
#pragma once

#include <optional>
#include <ostream>

#include "diff_run/diff_run.hpp"

namespace worlddiff {

struct ParsedCommandLine {
    std::optional<DiffOptions> options;  // none: exit with status
    int status = 0;
};

// Help and version go to out (status 0), usage errors to err (status 2).
ParsedCommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace worlddiff
