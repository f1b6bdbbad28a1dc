// The four data programs on the same mistakes of the command line, each
// message held whole: the same words for the same mistake, "PROGRAM: " in
// front, one line after it that points to --help, status 2 and nothing on
// standard output. Help and version on standard output with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace {

struct Program {
    std::string name;
    std::string exe;
    std::vector<std::string> arguments;  // enough for a run, none of them a file that exists
    bool has_format;
    // Standard output in binary mode on Windows too (the data formats'
    // bytes are the same everywhere); worldpatch's is text.
    bool binary_stdout;
};

support::RunResult run(const Program& p, const std::vector<std::string>& args) {
    support::RunOptions options;
    options.binary_stdout = p.binary_stdout;
    return support::run_program(p.exe, args, options);
}

const std::vector<Program>& programs() {
    static const std::vector<Program> all{
        {"worldexport", WORLDEXPORT_EXE, {"a.scx"}, true, true},
        {"worldpatch", WORLDPATCH_EXE, {"--dry-run", "a.scx", "e.csv"}, false, false},
        {"worldcheck", WORLDCHECK_EXE, {"a.scx"}, true, true},
        {"worlddiff", WORLDDIFF_EXE, {"a.scx", "b.scx"}, true, true},
    };
    return all;
}

std::vector<std::string> with(std::vector<std::string> front, const std::vector<std::string>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// The message of a usage error as every program ends it.
std::string usage_error(const std::string& program, const std::string& message) {
    return program + ": " + message + "\n" + program + " --help tells the options and arguments\n";
}

std::string choices_of(const std::string& program) {
    if (program == "worldexport") return "csv, jsonl, geojson, geojsonseq, gpx, kml, svg or html";
    if (program == "worldcheck") return "text, csv, jsonl, geojson or html";
    return "text, csv, jsonl or html";
}

std::string first_argument_of(const std::string& program) {
    if (program == "worldpatch") return "WORLD";
    if (program == "worlddiff") return "OLD";
    return "PATH";
}

TEST(CommandLine, TheSameMistakeInTheSameWordsInEveryProgram) {
    for (const Program& p : programs()) {
        struct Case {
            std::vector<std::string> args;
            std::string message;
        };
        const std::string unknown = "unknown option '--x'; put -- before a file name that begins with -";
        std::vector<Case> cases{
            {with({"--x"}, p.arguments), unknown},
            {with(p.arguments, {"--x"}), unknown},
            // An unknown option is told before an argument left out.
            {{"--x"}, unknown},
            {{"-dash.scx"}, "unknown option '-dash.scx'; put -- before a file name that begins with -"},
            {{}, "no " + first_argument_of(p.name) + " given"},
        };
        if (p.has_format) {
            const std::string refused = "--format: '%' is not one of " + choices_of(p.name);
            for (const std::string value : {"nope", "3", "0", "CSV", ""}) {
                std::string message = refused;
                message.replace(message.find('%'), 1, value);
                cases.push_back({with({"--format", value}, p.arguments), message});
            }
            cases.push_back({with(p.arguments, {"--format"}), "--format needs a value"});
        } else {
            cases.push_back({with({"--format", "csv"}, p.arguments),
                             "unknown option '--format'; put -- before a file name that begins with -"});
        }
        if (p.name != "worldpatch") {
            cases.push_back({{"-", "-"}, "standard input ('-') may be named only once"});
        }
        if (p.name == "worldpatch" || p.name == "worlddiff") {
            cases.push_back({with(p.arguments, {"c.scx"}), "one argument too many: 'c.scx'"});
            // After "--" an argument that begins with '-' is an argument.
            cases.push_back({with(p.arguments, {"--", "-x"}), "one argument too many: '-x'"});
            cases.push_back({{p.arguments.back()}, p.name == "worldpatch" ? "no EDITS given" : "no NEW given"});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(p.name + " " + ::testing::PrintToString(c.args));
            const support::RunResult r = run(p, c.args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, usage_error(p.name, c.message));
        }
    }
}

TEST(CommandLine, HelpAndVersionOnStandardOutputWithStatusZero) {
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        const support::RunResult version = run(p, {"--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, p.name + " " PROJECT_VERSION "\n");
        EXPECT_EQ(version.err, "");
        // Help is help whatever else the line holds, a mistake too.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--help"}, {"-h"}, with({"--x"}, {"--help"}), with(p.arguments, {"--help"})}) {
            SCOPED_TRACE(::testing::PrintToString(args));
            const support::RunResult help = run(p, args);
            EXPECT_EQ(help.status, 0);
            EXPECT_EQ(help.err, "");
            EXPECT_NE(help.out.find("Usage: " + p.name + " [OPTIONS] "), std::string::npos) << help.out;
            if (!p.has_format) continue;
            // The choices shown as words, and nothing else on the line.
            const std::size_t line = help.out.find("  --format FORMAT ");
            ASSERT_NE(line, std::string::npos) << help.out;
            const std::string format_line = help.out.substr(line, help.out.find('\n', line) - line);
            EXPECT_EQ(format_line.find_first_of("0123456789{}>"), std::string::npos) << format_line;
            std::string words = choices_of(p.name);
            words.insert(words.find(','), " (default)");
            EXPECT_NE(format_line.find("Output format: " + words), std::string::npos) << format_line;
        }
    }
}

}  // namespace
