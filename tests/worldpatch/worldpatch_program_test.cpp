// worldpatch as a user runs it: the command line, its usage errors, edits
// from standard input, damage in the world, and a world that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture/sample_worlds.hpp"
#include "support/program_test.hpp"
#include "support/temp_files.hpp"

namespace {

// Runs the built worldpatch program in a temporary folder and checks what a user sees: exit
// status, standard output, standard error and the files left behind. Each test first puts a world
// and an edits file in the folder, then runs the program there, so the short file names in the
// arguments and messages resolve against it. The statuses checked are 0 for success, 1 for a file
// that cannot be read or written, 2 for wrong usage and 3 for a damaged world.
class WorldpatchProgram : public support::ProgramTest {
protected:
    support::RunResult worldpatch(const std::vector<std::string>& args) const {
        support::RunOptions options;
        options.cwd = dir_;
        return support::run_program(WORLDPATCH_EXE, args, options);
    }
    // Binary mode keeps the line ends as given, so a test chooses between \n and \r\n itself.
    void edits(const std::string& text, const std::string& name = "edits.csv") const {
        std::FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

TEST_F(WorldpatchProgram, UsageErrorsAreStatusTwoAndWriteNothing) {
    write(fixture::sample_navaid_world(), "WORLD3.SCX");
    edits("offset,kind,name\n353,vor,ALDERMORE\n");
    const std::string before = support::read_file(dir_ + "/WORLD3.SCX");
    // The "./WORLD3.SCX" row names the world by another spelling, which a plain comparison of the
    // two arguments would miss. The --frobnicate row is otherwise complete, so the unknown option
    // alone must cause the error.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"WORLD3.SCX"},
        {"WORLD3.SCX", "edits.csv"},                          // neither -o nor --in-place
        {"-o", "out.scx", "--in-place", "WORLD3.SCX", "edits.csv"},
        {"-o", "WORLD3.SCX", "WORLD3.SCX", "edits.csv"},      // OUT is WORLD
        {"-o", "./WORLD3.SCX", "WORLD3.SCX", "edits.csv"},
        {"--frobnicate", "-o", "out.scx", "WORLD3.SCX", "edits.csv"},
    };
    for (const auto& args : usages) {
        const support::RunResult r = worldpatch(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
        // CLI11's own messages as well as the program's.
        EXPECT_EQ(r.err.rfind("worldpatch: ", 0), 0u) << r.err;
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary world.
        EXPECT_TRUE(support::read_file(dir_ + "/WORLD3.SCX") == before);
        EXPECT_FALSE(std::filesystem::exists(dir_ + "/out.scx"));
    }
    const support::RunResult same = worldpatch({"-o", "WORLD3.SCX", "WORLD3.SCX", "edits.csv"});
    EXPECT_NE(same.err.find("use --in-place"), std::string::npos) << same.err;
}

TEST_F(WorldpatchProgram, FixesANameInPlaceAndTellsTheChange) {
    write(fixture::sample_navaid_world(), "WORLD3.SCX");
    edits("offset,kind,name\r\n353,vor,ALDERMORE\r\n");
    // The dry run must come first: it has to leave ALDERMOOR in the file, or the in-place run
    // after it would have no change to tell and the two outputs would differ.
    const support::RunResult dry = worldpatch({"--dry-run", "WORLD3.SCX", "edits.csv"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "353 vor name: \"ALDERMOOR\" -> \"ALDERMORE\"\n");
    const support::RunResult r = worldpatch({"--in-place", "WORLD3.SCX", "edits.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dry.out);
    const support::RunResult exported = worldexport({"WORLD3.SCX"});
    EXPECT_NE(exported.out.find("WORLD3.SCX,vor,353,VAA,ALDERMORE,"), std::string::npos);
}

TEST_F(WorldpatchProgram, DamageIsStatusThreeAndTheRecordsReadArePatched) {
    // The NDB section cut short by the end of the file.
    fixture::WorldBuilder w = fixture::sample_navaid_world();
    w.truncate(w.bytes().size() - 20);
    write(w, "CUT.SCX");
    edits("{\"offset\":353,\"kind\":\"vor\",\"ident\":\"VAB\"}\n", "edits.jsonl");
    const support::RunResult r = worldpatch({"-o", "fixed.scx", "CUT.SCX", "edits.jsonl"});
    // Status 3 does not mean that nothing was written: the change is told and OUT is made all the
    // same.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "353 vor ident: \"VAA\" -> \"VAB\"\n");
    EXPECT_NE(r.err.find("worldpatch: CUT.SCX: NDB section, offset "), std::string::npos) << r.err;
    const std::string fixed = support::read_file(dir_ + "/fixed.scx");
    const std::string cut = support::read_file(dir_ + "/CUT.SCX");
    // The patch overwrites bytes in place, so OUT stays as short as the cut world.
    ASSERT_EQ(fixed.size(), cut.size());
    // The identifier's text starts 15 bytes after the record's offset: 353 + 1 + 14 = 368.
    EXPECT_EQ(fixed.substr(353 + 1 + 14, 3), "VAB");
}

TEST_F(WorldpatchProgram, FilesThatCannotBeReadAreStatusOne) {
    write(fixture::sample_navaid_world(), "WORLD3.SCX");
    edits("offset,kind,name\n353,vor,ALDERMORE\n");
    support::RunResult r = worldpatch({"-o", "out.scx", "MISSING.SCX", "edits.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("worldpatch: MISSING.SCX: cannot read: "), std::string::npos) << r.err;
    r = worldpatch({"-o", "out.scx", "WORLD3.SCX", "missing.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("worldpatch: missing.csv: cannot read: "), std::string::npos) << r.err;
    // OUT in a folder that does not exist.
    r = worldpatch({"-o", "no/such/folder/out.scx", "WORLD3.SCX", "edits.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not written"), std::string::npos) << r.err;
    // The first two runs named out.scx, and neither may leave it behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/out.scx"));
}

}  // namespace
