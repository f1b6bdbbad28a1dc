// Parsing a program's command line once its options are declared. Help and
// version go to standard output with status 0, whatever else the command
// line holds. An argument that looks like an option and is none gets its
// own message, which says how to name a file that begins with '-' (CLI11
// keeps such arguments as extras: the app must allow them). Any other
// usage error is CLI11's, with status 2.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace CLI {
class App;
}

namespace arguments {

// Nothing when the program goes on with the values parsed; otherwise the
// status it ends with, its message already written.
std::optional<int> parse_arguments(CLI::App& app, int argc, const char* const* argv, std::string_view program,
                                   std::ostream& out, std::ostream& err);

}  // namespace arguments
