// The frame of the data programs' command lines (worldexport, worldpatch,
// worldcheck, worlddiff), so that the same mistake reads the same in each:
// help and version go to standard output with status 0, whatever else the
// command line holds; every usage error goes to standard error as
// "PROGRAM: message" and one line that points to --help, with status 2.
//
// A program declares its options on app() as CLI11 has them, its choices
// (words, never numbers) through add_choice and its arguments through
// add_argument / add_arguments; the frame tells what CLI11 finds in its own
// words. Anything before "--" that begins with '-' and is no option says
// how to name a file that begins with '-'.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace arguments {

class CommandLine {
public:
    // version: the line --version prints, "worldexport 1.0.0".
    CommandLine(std::string program, std::string description, std::string version);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    CLI::App& app() { return *app_; }

    // An option whose value is one of choices, compared whole. help names
    // them for --help; a value that is none of them is a usage error that
    // names them all.
    CLI::Option* add_choice(const std::string& name, std::string& value, std::vector<std::string> choices,
                            const std::string& help);
    // An argument the program cannot go without.
    CLI::Option* add_argument(const std::string& name, std::string& value, const std::string& help);
    // The arguments left, in order; required: at least one.
    CLI::Option* add_arguments(const std::string& name, std::vector<std::string>& values, const std::string& help,
                               bool required);

    // Nothing when the program goes on with the values parsed; otherwise
    // the status it ends with, its message already written.
    std::optional<int> parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    // A usage error that the program finds in the values parsed, told as
    // the frame tells its own; returns 2, the status to end with.
    int usage_error(std::ostream& err, std::string_view message) const;

    // The words of a usage error for an argument left out: "no PATH given".
    static std::string missing_argument(std::string_view name);

private:
    std::string program_;
    std::unique_ptr<CLI::App> app_;
    // The arguments whose absence is told by name.
    std::vector<std::pair<std::string, const CLI::Option*>> required_;
};

}  // namespace arguments
