/*
 * Opens the world file, hands it to the program's lister and settles the exit status only after
 * input and output have both been checked for errors.
 */
#include "listing/program.hpp"

#include <cstdio>
#include <cstring>

namespace listing {

int run_program(const Program& program, int argc, char** argv) {
    const bool path_given = argc > 1;
    const char* path = path_given ? argv[1] : program.default_path;

    print::unbuffered_stdout();
    print::Output out(stdout);
    world::WorldFile file;
    // Stays 1 when the file cannot be opened, since only the lister's result replaces it.
    int status = 1;
    if (!file.open(path)) {
        if (path_given) {
            out.print<"Unable to open %s for reading\n">(path);
        } else {
            out.write(program.default_open_failure, std::strlen(program.default_open_failure));
        }
    } else {
        status = program.list(file, out);
    }
    return finish_run(program.name, file, out, status);
}

int finish_run(const char* program, const world::WorldFile& file, print::Output& out, int status) {
    if (file.stream().error()) {
        std::fprintf(stderr, "%s: error reading %s: %s\n", program, file.path(),
                     std::strerror(file.stream().error_number()));
        status = 1;
    }
    // Text still held back may fail only at this flush, so it precedes the return; a run with both
    // errors reports both.
    if (!out.flush()) {
        std::fprintf(stderr, "%s: error writing standard output: %s\n", program, std::strerror(out.error_number()));
        status = 1;
    }
    return status;
}

}  // namespace listing
