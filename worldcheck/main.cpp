// worldcheck [options] PATH...: finds what is wrong in world files, checked
// as one set, and writes the findings as text, CSV, JSON Lines, GeoJSON or
// the export's page with the findings on it. main parses the command line
// and returns the status of the run; usage errors are status 2.
#include <cstdio>
#include <iostream>

#include "check_run/check_command.hpp"
#include "check_run/check_run.hpp"
#include "port/utf8_arguments.hpp"
#include "print/output.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: CR LF only where a format asks for it.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // The arguments as the user typed them, in UTF-8 on every platform.
    port::Utf8Arguments arguments(argc, argv);
    const worldcheck::ParsedCheckCommand parsed =
        worldcheck::parse_check_command(arguments.argc(), arguments.argv(), std::cout, std::cerr);
    if (!parsed.command) return parsed.status;
    print::Output out(stdout);
    return worldcheck::run_check(*parsed.command, out, stderr);
}
