// worldpatch [--dry-run] (-o OUT | --in-place) WORLD EDITS: writes edits, in
// the export's CSV or JSON Lines, back into the records of a world file.
// main parses the command line and returns the status of the run; usage
// errors are status 2.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "arguments/command_line.hpp"
#include "atomic/file_ops.hpp"
#include "patch_run/patch_run.hpp"
#include "port/utf8_arguments.hpp"
#include "print/output.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // Edits read from standard input are bytes, as a file's are.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    arguments::CommandLine line("worldpatch",
                                "Writes edits, in the CSV or JSON Lines that worldexport writes, into the records of "
                                "a world file, changing no other byte. Every edit is checked before anything is "
                                "written.",
                                "worldpatch " PROGRAM_VERSION);
    CLI::App& app = line.app();
    worldpatch::PatchOptions options;
    std::string output;
    app.add_flag("--dry-run", options.dry_run, "Print the changes and write nothing");
    auto* out_option = app.add_option("-o,--output", output, "Write the patched world to OUT")->type_name("OUT");
    auto* in_place = app.add_flag("--in-place", options.in_place, "Replace WORLD with the patched world");
    out_option->excludes(in_place);
    app.add_flag("--any-file", options.any_file,
                 "Take rows whose file column names another world even when they carry no digest");
    line.add_argument("WORLD", options.world, "The world file");
    line.add_argument("EDITS", options.edits, "The edits: CSV or JSON Lines, - for standard input");
    // The arguments as the user typed them, in UTF-8 on every platform.
    port::Utf8Arguments arguments(argc, argv);
    if (const auto status = line.parse(arguments.argc(), arguments.argv(), std::cout, std::cerr)) return *status;
    if (out_option->count() > 0) options.output = output;
    print::Output out(stdout);
    return worldpatch::run_patch(options, out, stderr, stdin, worldpatch::system_file_ops());
}
