// The command line in-process: what becomes a path, what is an option,
// and the usage errors, each with its message and status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "export_run/command_line.hpp"

namespace {

// The formats the parser is told about. "csv" is also what the cases without --format expect, and
// a name outside this list, such as "xml", is a usage error.
const std::vector<std::string> kFormatNames{"csv", "jsonl", "geojson", "svg"};

struct Parsed {
    worldexport::ParsedCommandLine result;
    std::string out;
    std::string err;
};

// Puts the program name in front, as argv[0], before any pointer is taken: inserting moves the
// strings, so pointers taken earlier would dangle. The argv pointers refer into args, which lives
// until the call returns.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "worldexport");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out;
    std::ostringstream err;
    Parsed p{worldexport::parse_command_line(static_cast<int>(argv.size()), argv.data(), kFormatNames, out, err), "",
             ""};
    // The texts can be copied only now, since the parser writes to both streams during the call
    // above.
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, PathsAndFormats) {
    struct Case {
        std::vector<std::string> args;
        std::string format;
        std::vector<std::string> paths;
    };
    const std::vector<Case> cases{
        {{"a.scx"}, "csv", {"a.scx"}},
        {{"--format", "svg", "a.scx", "b.scx"}, "svg", {"a.scx", "b.scx"}},
        {{"a.scx", "--format=jsonl"}, "jsonl", {"a.scx"}},
        {{"-"}, "csv", {"-"}},
        {{"--format", "geojson", "-", "b.scx"}, "geojson", {"-", "b.scx"}},
        // After "--" every argument is a path, options and dashes alike.
        {{"--", "-dash.scx"}, "csv", {"-dash.scx"}},
        {{"a.scx", "--", "-x", "--format", "-"}, "csv", {"a.scx", "-x", "--format", "-"}},
        {{"--format", "svg", "--", "--version"}, "svg", {"--version"}},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // ASSERT rather than EXPECT, because the lines below dereference the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(p.result.command.has_value()) << p.err;
        EXPECT_EQ(p.result.command->format, c.format);
        EXPECT_EQ(p.result.command->paths, c.paths);
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.err, "");
    }
}

TEST(CommandLine, AnArgumentThatLooksLikeAnOptionSaysHowToNameTheFile) {
    // The list holds string literals, so the loop variable is a std::string made from each one,
    // which the message below can be joined with.
    for (const std::string arg : {"-dash.scx", "-x", "--bogus", "-Format"}) {
        // The argument stands alone, after a path, and before a path with a valid option, so
        // neither its place nor a correct remainder may rescue the line. The first element spells
        // out its type because the list's element type is deduced from it.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{arg}, {"a.scx", arg}, {arg, "a.scx", "--format", "svg"}}) {
            SCOPED_TRACE(::testing::PrintToString(args));
            const Parsed p = parse(args);
            EXPECT_FALSE(p.result.command.has_value());
            EXPECT_EQ(p.result.status, 2);
            EXPECT_EQ(p.out, "");
            EXPECT_EQ(p.err, "worldexport: unknown option '" + arg +
                                 "'; put -- before a file name that begins with -\n"
                                 "worldexport --help tells the options and arguments\n");
        }
    }
}

TEST(CommandLine, UsageErrorsAreStatusTwoWithAMessage) {
    // Three cases name no path (nothing, a format alone, a bare "--"), three have an unknown,
    // empty or absent format, and two name standard input twice, once with a path between.
    const std::vector<std::vector<std::string>> cases{
        {}, {"--format", "csv"}, {"--format", "xml", "a.scx"}, {"--format=", "a.scx"}, {"--format"}, {"--"},
        {"-", "-"}, {"-", "a.scx", "-"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Parsed p = parse(args);
        EXPECT_FALSE(p.result.command.has_value());
        EXPECT_EQ(p.result.status, 2);
        EXPECT_EQ(p.out, "");
        EXPECT_NE(p.err, "");
    }
    EXPECT_EQ(parse({"-", "-"}).err, "worldexport: standard input ('-') may be named only once\n"
                                     "worldexport --help tells the options and arguments\n");
}

TEST(CommandLine, HelpAndVersionOnOutputWithStatusZero) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"a.scx", "--help"}, {"--version"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const Parsed p = parse(args);
        // No command here goes with status 0, while a usage error has no command and status 2. An
        // empty command alone therefore does not mean failure; the status tells the two apart.
        EXPECT_FALSE(p.result.command.has_value());
        EXPECT_EQ(p.result.status, 0);
        EXPECT_NE(p.out, "");
        EXPECT_EQ(p.err, "");
    }
    EXPECT_NE(parse({"--help"}).out.find("worldexport [OPTIONS] PATH..."), std::string::npos);
}

}  // namespace
