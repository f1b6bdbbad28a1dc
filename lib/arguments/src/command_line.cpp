#include "arguments/command_line.hpp"

#include <CLI/CLI.hpp>

namespace arguments {

namespace {

std::string word_list(const std::vector<std::string>& words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
        list += words[i];
    }
    return list;
}

// CLI11 names the option first in the message of a value left out
// ("--format: 1 required FORMAT missing"): the name is what comes before
// the colon.
std::string option_named_in(const std::string& message) {
    const std::size_t colon = message.find(':');
    if (colon == std::string::npos || !message.starts_with("-")) return "";
    return message.substr(0, colon);
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string description, std::string version)
    : program_(std::move(program)), app_(std::make_unique<CLI::App>(std::move(description), program_)) {
    // Only - and -- start options, on Windows too, where CLI11 would
    // otherwise take /name for an option: /tmp/w/WORLD3.SCX is a path.
    app_->allow_windows_style_options(false);
    app_->set_version_flag("--version", std::move(version), "Print the version and exit");
    // What CLI11 does not take is kept and told by parse: an unknown
    // option, an argument too many.
    app_->allow_extras();
}

CommandLine::~CommandLine() = default;

CLI::Option* CommandLine::add_choice(const std::string& name, std::string& value, std::vector<std::string> choices,
                                     const std::string& help) {
    const std::string list = word_list(choices);
    // The validator has no description: CLI11 would show one after the
    // option's type in the help, where the help text names the choices.
    return app_->add_option(name, value, help)
        ->check(CLI::Validator(
            [choices = std::move(choices), list](std::string& given) -> std::string {
                for (const std::string& choice : choices) {
                    if (given == choice) return "";
                }
                return "'" + given + "' is not one of " + list;
            },
            ""));
}

CLI::Option* CommandLine::add_argument(const std::string& name, std::string& value, const std::string& help) {
    // Required for CLI11 too, so that its help shows the argument so; its
    // error is told here in the frame's words.
    CLI::Option* option = app_->add_option(name, value, help)->type_name("")->required();
    required_.emplace_back(name, option);
    return option;
}

CLI::Option* CommandLine::add_arguments(const std::string& name, std::vector<std::string>& values,
                                        const std::string& help, bool required) {
    CLI::Option* option = app_->add_option(name, values, help)->type_name("");
    if (required) {
        option->required();
        required_.emplace_back(name, option);
    }
    return option;
}

std::string CommandLine::missing_argument(std::string_view name) { return "no " + std::string(name) + " given"; }

int CommandLine::usage_error(std::ostream& err, std::string_view message) const {
    err << program_ << ": " << message << '\n' << program_ << " --help tells the options and arguments\n";
    return 2;
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::optional<std::string> error;
    try {
        app_->parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        app_->exit(e, out, err);
        return 0;
    } catch (const CLI::CallForAllHelp& e) {
        app_->exit(e, out, err);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        app_->exit(e, out, err);
        return 0;
    } catch (const CLI::RequiredError& e) {
        error = e.what();
        for (const auto& [name, option] : required_) {
            if (option->count() == 0) {
                error = missing_argument(name);
                break;
            }
        }
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string option = option_named_in(e.what());
        error = option.empty() ? std::string(e.what()) : option + " needs a value";
    } catch (const CLI::ParseError& e) {
        error = e.what();
    }
    // An unknown option is told first: the rest of the line may have been
    // read amiss after it. CLI11 keeps the "--" that ends the options among
    // the extras; what comes after it is an argument too many, whatever it
    // looks like.
    bool options_ended = false;
    for (const std::string& extra : app_->remaining()) {
        if (extra == "--") {
            options_ended = true;
        } else if (!options_ended && extra.starts_with("-") && extra != "-") {
            return usage_error(err, "unknown option '" + extra + "'; put -- before a file name that begins with -");
        }
    }
    if (error) return usage_error(err, *error);
    for (const std::string& extra : app_->remaining()) {
        if (extra != "--") return usage_error(err, "one argument too many: '" + extra + "'");
    }
    return std::nullopt;
}

}  // namespace arguments
