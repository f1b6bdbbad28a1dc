// The run of worldpatch: the world read whole, the edits read a row at a
// time and checked and made in memory, the changes told on out, and the patched world
// written (atomic/atomic_replace.hpp) unless it is a dry run. Messages go to
// err, each starting "worldpatch: ".
//
// Status: 0 done; 1 a file could not be read or written (or out); 2 a usage
// error; 3 the world holds damage (reported as worldexport reports it; the
// records read before it were patched); 4 the edits were refused, each
// refusal told with the edits file's name and line, and nothing written.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "atomic/file_ops.hpp"
#include "print/output.hpp"

namespace worldpatch {

struct PatchOptions {
    std::string world;
    std::string edits;  // "-": standard input
    std::optional<std::string> output;  // -o
    bool in_place = false;
    bool dry_run = false;
    // Rows whose file column names another world, and that carry no digest,
    // are taken by offset and kind.
    bool any_file = false;
};

// in is the standard input that "-" reads; ops the file operations that
// write the patched world.
int run_patch(const PatchOptions& options, print::Output& out, std::FILE* err, std::FILE* in, FileOps& ops);

}  // namespace worldpatch
