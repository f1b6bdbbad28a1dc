// worldpatch [--dry-run] (-o OUT | --in-place) WORLD EDITS: writes edits, in
// the export's CSV or JSON Lines, back into the records of a world file.
// main parses the command line and returns the status of the run; usage
// errors are status 2.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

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
    CLI::App app{"Writes edits, in the CSV or JSON Lines that worldexport writes, into the records of a world file, "
                 "changing no other byte. Every edit is checked before anything is written.",
                 "worldpatch"};
    // Only - and -- start options, on Windows too: /tmp/w/WORLD3.SCX is a path.
    app.allow_windows_style_options(false);
    // CLI11's own messages too start with the program's name, as every other
    // message does.
    app.failure_message([](const CLI::App* a, const CLI::Error& e) {
        return "worldpatch: " + CLI::FailureMessage::simple(a, e);
    });
    app.set_version_flag("--version", "worldpatch " PROGRAM_VERSION, "Print the version and exit");
    worldpatch::PatchOptions options;
    std::string output;
    app.add_flag("--dry-run", options.dry_run, "Print the changes and write nothing");
    auto* out_option = app.add_option("-o,--output", output, "Write the patched world to OUT")->type_name("OUT");
    auto* in_place = app.add_flag("--in-place", options.in_place, "Replace WORLD with the patched world");
    out_option->excludes(in_place);
    app.add_flag("--any-file", options.any_file,
                 "Take rows whose file column names another world even when they carry no digest");
    app.add_option("WORLD", options.world, "The world file")->required();
    app.add_option("EDITS", options.edits, "The edits: CSV or JSON Lines, - for standard input")->required();
    try {
        // The arguments as the user typed them, in UTF-8 on every platform.
        port::Utf8Arguments arguments(argc, argv);
        app.parse(arguments.argc(), arguments.argv());
    } catch (const CLI::ParseError& e) {
        // Help and version are printed on standard output with status 0;
        // anything else is a usage error, told on standard error.
        const int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }
    if (out_option->count() > 0) options.output = output;
    print::Output out(stdout);
    return worldpatch::run_patch(options, out, stderr, stdin, worldpatch::system_file_ops());
}
