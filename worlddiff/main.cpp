// worlddiff [--format text|csv|jsonl|html] OLD NEW: what differs between two
// world files, for a person to review (in text or on a page) or as edits
// that worldpatch applies.
// main parses the command line and returns the status of the run.
#include <cstdio>
#include <iostream>

#include "port/utf8_arguments.hpp"
#include "print/output.hpp"
#include "diff_run/command_line.hpp"
#include "diff_run/diff_run.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: CR LF only where CSV asks for it;
    // a world read from standard input is bytes.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    // The arguments as the user typed them, in UTF-8 on every platform.
    port::Utf8Arguments arguments(argc, argv);
    const worlddiff::ParsedCommandLine parsed =
        worlddiff::parse_command_line(arguments.argc(), arguments.argv(), std::cout, std::cerr);
    if (!parsed.options) return parsed.status;
    print::Output out(stdout);
    return worlddiff::run_diff(*parsed.options, out, stderr);
}
