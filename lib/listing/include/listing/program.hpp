// The frame both programs share: pick the path, open the world file, run the
// lister, and make sure that a failure of the input or the output is never
// reported as success.
#pragma once

#include "print/output.hpp"
#include "world/world_file.hpp"

namespace listing {

struct Program {
    const char* name;              // for messages on standard error
    const char* default_path;      // opened when no path is given
    const char* default_open_failure;  // printed when the default cannot be opened
    int (*list)(world::WorldFile& file, print::Output& out);
};

// argv[1], when given, is the path; further arguments are ignored. Returns
// the exit status.
int run_program(const Program& program, int argc, char** argv);

// A read error cuts a section short exactly like the end of the file would,
// so after the listing it turns the run's status into 1, with one line on
// standard error. So does a write error on the output. Otherwise returns
// status unchanged.
int finish_run(const char* program, const world::WorldFile& file, print::Output& out, int status);

}  // namespace listing
