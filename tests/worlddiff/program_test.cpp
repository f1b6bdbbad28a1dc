// worlddiff end to end, as a user runs it: the command line and its usage
// errors, standard input for one of the worlds, and the review-then-apply
// loop with worldpatch that the manual shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.hpp"
#include "support/temp_files.hpp"
#include "worlddiff/diff_worlds.hpp"

namespace {

using difftest::station;

// Both worlds are written anew for each test, and the real executable is run on them inside the
// temporary directory, so a test sees what a shell user would: exit status, standard output and
// standard error. OLD and NEW differ in one VOR name and one placement text, and VBB is the same
// in both.
class DiffProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = support::make_temp_dir();
        difftest::WorldDescription a;
        a.vors = {station("VAA", "ALDERMOOR", 51.2, -1.5), station("VBB", "BRENTHAVEN", 5, 55)};
        a.placements = {"Welcome to Aldermoor"};
        // Starting from a copy of a leaves just the two edits below as differences. Each
        // replacement is as long as what it replaces, 9 and 20 characters, so no record moves
        // between the files.
        difftest::WorldDescription b = a;
        b.vors[0].name = "ALDERMORE";
        b.placements = {"Welcome to Aldermore"};
        difftest::build(a).write_to(dir_ + "/old world.scx");
        difftest::build(b).write_to(dir_ + "/new world.scx");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs worlddiff with dir_ as working directory, so tests can name the worlds by bare file
    // names. Output is taken in binary mode because the tests compare it exactly, line ends
    // included.
    support::RunResult diff(const std::vector<std::string>& args, const std::string& stdin_path = "") {
        support::RunOptions options;
        options.cwd = dir_;
        options.binary_stdout = true;
        options.stdin_path = stdin_path;
        return support::run_program(WORLDDIFF_EXE, args, options);
    }

    std::string dir_;
};

TEST_F(DiffProgram, StatusesAsDiffHasThem) {
    const support::RunResult differ = diff({"old world.scx", "new world.scx"});
    EXPECT_EQ(differ.status, 1) << differ.err;
    // VAA is the first record, at 133. Two 44-byte VOR records end at 221, and 9 more bytes lead
    // to the placement at 230. The unchanged record in the summary is VBB.
    EXPECT_EQ(differ.out,
              "~ vor VAA (offset 133): name \"ALDERMOOR\" -> \"ALDERMORE\"\n"
              "~ placement (offset 230): text \"Welcome to Aldermoor\" -> \"Welcome to Aldermore\"\n"
              "2 changed, 0 added, 0 removed, 1 unchanged\n");
    const support::RunResult same = diff({"old world.scx", "old world.scx"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    // Standard input for one side gives what the file gives.
    for (const auto& args : {std::vector<std::string>{"-", "new world.scx"}, {"--format", "text", "-", "new world.scx"}}) {
        const support::RunResult piped = diff(args, dir_ + "/old world.scx");
        EXPECT_EQ(piped.status, 1);
        EXPECT_EQ(piped.out, differ.out);
    }
    // With the operands swapped and standard input as NEW, the arrow has to turn round too, which
    // shows that the input was not simply taken as OLD.
    const support::RunResult reversed = diff({"new world.scx", "-"}, dir_ + "/old world.scx");
    EXPECT_EQ(reversed.status, 1);
    EXPECT_NE(reversed.out.find("\"ALDERMORE\" -> \"ALDERMOOR\""), std::string::npos);
}

// Equal worlds at two paths: nothing in any format, not even an empty page,
// and status 0; the page is written for worlds that differ.
TEST_F(DiffProgram, EqualWorldsWriteNothingInAnyFormat) {
    // A second path with the same bytes, so that equality has to come from the contents and not
    // from the two names being the same.
    std::filesystem::copy_file(dir_ + "/old world.scx", dir_ + "/copy.scx");
    for (const char* format : {"text", "csv", "jsonl", "html"}) {
        const support::RunResult same = diff({"--format", format, "old world.scx", "copy.scx"});
        EXPECT_EQ(same.status, 0) << format;
        EXPECT_EQ(same.out, "") << format;
        EXPECT_EQ(same.err, "") << format;
    }
    const support::RunResult page = diff({"--format", "html", "old world.scx", "new world.scx"});
    EXPECT_EQ(page.status, 1);
    // rfind with start position 0 can match only at the very beginning, so nothing may precede the
    // doctype.
    EXPECT_EQ(page.out.rfind("<!DOCTYPE html>", 0), 0u);
}

TEST_F(DiffProgram, UsageErrors) {
    const std::vector<std::string> cases[] = {
        {}, {"old world.scx"}, {"--format", "svg", "old world.scx", "new world.scx"},
        {"--bogus", "old world.scx", "new world.scx"}, {"a", "b", "c"}, {"-", "-"}};
    for (const auto& args : cases) {
        // Standard input is supplied in every case, so the pair of dashes is refused for naming it
        // twice and not for want of input.
        const support::RunResult r = diff(args, dir_ + "/old world.scx");
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    const support::RunResult help = diff({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("OLD"), std::string::npos);
    const support::RunResult version = diff({"--version"});
    EXPECT_EQ(version.status, 0);
    // PROJECT_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(version.out, "worlddiff " PROJECT_VERSION "\n");
}

// Review, then apply: the edits, given to worldpatch, make OLD into NEW
// byte for byte.
TEST_F(DiffProgram, ReviewThenApply) {
    const support::RunResult edits = diff({"--format", "csv", "old world.scx", "new world.scx"});
    // A fatal check, because without a reported difference there are no edits for the rest of the
    // test to apply.
    ASSERT_EQ(edits.status, 1);
    {
        // Binary mode keeps the captured bytes as they are. The file has to be closed before
        // worldpatch starts, or the end of the edits could still sit in the stream's buffer.
        std::FILE* f = std::fopen((dir_ + "/edits.csv").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(edits.out.data(), 1, edits.out.size(), f);
        std::fclose(f);
    }
    support::RunOptions options;
    options.cwd = dir_;
    const support::RunResult patched =
        support::run_program(WORLDPATCH_EXE, {"-o", "patched.scx", "old world.scx", "edits.csv"}, options);
    EXPECT_EQ(patched.status, 0) << patched.err;
    EXPECT_EQ(support::read_file(dir_ + "/patched.scx"), support::read_file(dir_ + "/new world.scx"));
    // Running worlddiff on the result closes the loop: once patched, the world has nothing left to
    // review.
    const support::RunResult again = diff({"patched.scx", "new world.scx"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
}

}  // namespace
