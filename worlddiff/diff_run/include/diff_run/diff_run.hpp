// The run of worlddiff: OLD and NEW read whole through the export's walk,
// their records paired (pairing/pairing.hpp) and compared by their values,
// and what differs written on out in the format asked for. Messages go to
// err, each starting "worlddiff: ".
//
// Status, as diff(1) has it: 0 no difference; 1 differences; 2 trouble: a
// usage error, a file that cannot be read or is not a world (nothing is
// then written), damage in either file, told as the export tells it (the
// records read before it are still compared and written), or output that
// could not be written.
#pragma once

#include <cstdio>
#include <string>

#include "print/output.hpp"

namespace worlddiff {

enum class DiffFormat { text, csv, jsonl, html };

struct DiffOptions {
    std::string old_path;  // "-": standard input, for one of the two
    std::string new_path;
    DiffFormat format = DiffFormat::text;
};

int run_diff(const DiffOptions& options, print::Output& out, std::FILE* err);

}  // namespace worlddiff
