/*
 * Holds CLI11's parse error back so that help or version goes first, then an unknown option, then
 * any other error.
 */
#include "arguments/parse_arguments.hpp"

#include <CLI/CLI.hpp>

#include <string>

namespace arguments {

std::optional<int> parse_arguments(CLI::App& app, int argc, const char* const* argv, std::string_view program,
                                   std::ostream& out, std::ostream& err) {
    std::optional<CLI::ParseError> error;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The copy is a plain ParseError; exit() needs only its name, message and exit code.
        error = e;
    }
    // CLI11 throws for help and version too, with exit code Success.
    if (error && error->get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        app.exit(*error, out, err);
        return 0;
    }
    // CLI11 keeps the "--" that ends the options among the extras.
    for (const std::string& extra : app.remaining()) {
        if (extra == "--" || !extra.starts_with("-")) continue;
        err << program << ": unknown option '" << extra << "'; put -- before a file name that begins with -\n";
        return 2;
    }
    if (error) {
        // The code exit() returns is dropped, so usage errors end with 2.
        app.exit(*error, out, err);
        return 2;
    }
    return std::nullopt;
}

}  // namespace arguments
