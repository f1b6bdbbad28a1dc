// A file that is no world, in worldexport, worldcheck and worlddiff: one
// line that says so and nothing else for that file, the other files still
// read (worldexport, worldcheck: status 3), nothing compared (worlddiff:
// status 2). A world that names no section is an empty world, and a file
// with one section inside it is a world, however damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture/sample_worlds.hpp"
#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"

namespace {

using fixture::WorldBuilder;

class NotAWorld : public support::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        write(fixture::sample_navaid_world(), "WORLD3.SCX");
        // The export of the sample, as a spreadsheet would be handed on.
        const support::RunResult csv = worldexport({"WORLD3.SCX"});
        ASSERT_EQ(csv.status, 0);
        csv_bytes_ = csv.out;
        write(WorldBuilder().truncate(0).raw(csv_bytes_), "notes.csv");
        write(WorldBuilder().truncate(0).raw(kNote), "note.txt");
    }

    support::RunResult worldcheck(const std::vector<std::string>& args, support::RunOptions options = {}) const {
        options.cwd = dir_;
        options.binary_stdout = true;
        return support::run_program(WORLDCHECK_EXE, args, options);
    }
    support::RunResult worlddiff(const std::vector<std::string>& args) const {
        support::RunOptions options;
        options.cwd = dir_;
        options.binary_stdout = true;
        return support::run_program(WORLDDIFF_EXE, args, options);
    }

    // Bytes 18 to 21 of it ("ld, " in the CSV's header, "s no" here) read
    // as a section offset far past its end.
    static constexpr const char* kNote = "Hello, this is no world file.\n";
    std::string csv_bytes_;

    struct NoWorld {
        std::string path;
        std::string message;
    };
    std::vector<NoWorld> no_worlds() const {
        return {{"notes.csv", "notes.csv: not a world file (no section starts within its " +
                                  std::to_string(csv_bytes_.size()) + " bytes)\n"},
                {"note.txt", "note.txt: not a world file (no section starts within its 30 bytes)\n"}};
    }
};

TEST_F(NotAWorld, WorldexportTellsItAndExportsTheOtherFiles) {
    const support::RunResult alone = worldexport({"--format", "jsonl", "WORLD3.SCX"});
    ASSERT_EQ(alone.status, 0);
    for (const NoWorld& file : no_worlds()) {
        SCOPED_TRACE(file.path);
        for (const std::string format : {"jsonl", "geojson", "svg"}) {
            const support::RunResult r = worldexport({"--format", format, file.path});
            EXPECT_EQ(r.status, 3);
            EXPECT_EQ(r.err, "worldexport: " + file.message);
        }
        const support::RunResult both = worldexport({"--format", "jsonl", file.path, "WORLD3.SCX"});
        EXPECT_EQ(both.status, 3);
        EXPECT_EQ(both.err, "worldexport: " + file.message);
        EXPECT_EQ(both.out, alone.out);
        // Through a pipe as from the file.
        support::RunOptions piped;
        piped.stdin_path = dir_ + "/" + file.path;
        const support::RunResult dash = worldexport({"-"}, piped);
        EXPECT_EQ(dash.status, 3);
        EXPECT_EQ(dash.err, "worldexport: -" + file.message.substr(file.path.size()));
    }
}

TEST_F(NotAWorld, WorldcheckTellsItChecksTheOtherFilesAndSumsUpNothingAlone) {
    const support::RunResult alone = worldcheck({"WORLD3.SCX"});
    ASSERT_EQ(alone.status, 0);
    ASSERT_NE(alone.out, "");
    for (const NoWorld& file : no_worlds()) {
        SCOPED_TRACE(file.path);
        const support::RunResult r = worldcheck({file.path});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "worldcheck: " + file.message);
        const support::RunResult both = worldcheck({file.path, "WORLD3.SCX"});
        EXPECT_EQ(both.status, 3);
        EXPECT_EQ(both.out, alone.out);
        EXPECT_EQ(both.err, "worldcheck: " + file.message);
    }
    // No file read at all: the open error and no summary of nothing.
    const support::RunResult missing = worldcheck({"nosuch.scx"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err.rfind("worldcheck: nosuch.scx: cannot open: ", 0), 0u) << missing.err;
}

TEST_F(NotAWorld, WorlddiffTellsItAndComparesNothing) {
    for (const NoWorld& file : no_worlds()) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"WORLD3.SCX", file.path}, {file.path, "WORLD3.SCX"},
              {"--format", "csv", "WORLD3.SCX", file.path}, {"--format", "html", file.path, "WORLD3.SCX"}}) {
            SCOPED_TRACE(::testing::PrintToString(args));
            const support::RunResult r = worlddiff(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "worlddiff: " + file.message);
        }
    }
}

// Where the line between a world and no world runs: the sections the header
// names against the file's size.
TEST_F(NotAWorld, AWorldIsAFileWithASectionThatStartsInsideIt) {
    struct Case {
        const char* name;
        WorldBuilder world;
        bool is_world;
        std::string message;  // of a file that is no world
    };
    const std::vector<Case> cases{
        // No section named: an empty world.
        {"empty.scx", WorldBuilder().truncate(0), true, ""},
        {"eighteen.scx", WorldBuilder().truncate(18), true, ""},
        {"header.scx", WorldBuilder(), true, ""},
        {"low offsets.scx", WorldBuilder().header_u32(fixture::at::vor_section_offset, 127)
                                .header_u32(fixture::at::atis_section_offset, 1).filler(40),
         true, ""},
        // A section that starts where the file ends starts outside it.
        {"at the end.scx", WorldBuilder().header_u32(fixture::at::ndb_section_offset, 128), false,
         "no section starts within its 128 bytes"},
        // The header alone cut short: the offset it names lies past it.
        {"cut header.scx", WorldBuilder().header_u32(fixture::at::placement_section_offset, 0x20000).truncate(70),
         false, "no section starts within its 70 bytes"},
        // One section inside the file is enough, the first or the last
        // named; the others past the end are damage.
        {"one inside.scx", WorldBuilder().header_u32(fixture::at::vor_section_offset, 0x10000)
                               .header_u32(fixture::at::atis_section_offset, 129).filler(3),
         true, ""},
        {"first byte.scx", WorldBuilder().header_u32(fixture::at::ndb_section_offset, 0x10000)
                               .header_u32(fixture::at::placement_section_offset, 128).filler(1),
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.world, c.name);
        const support::RunResult exported = worldexport({c.name});
        const support::RunResult checked = worldcheck({c.name});
        const support::RunResult compared = worlddiff({"WORLD3.SCX", c.name});
        const std::string told = std::string(c.name) + ": not a world file (" + c.message + ")\n";
        if (c.is_world) {
            EXPECT_EQ(exported.err.find("not a world"), std::string::npos) << exported.err;
            EXPECT_EQ(checked.err.find("not a world"), std::string::npos) << checked.err;
            EXPECT_EQ(compared.err.find("not a world"), std::string::npos) << compared.err;
            // Every record of the sample removed.
            EXPECT_NE(compared.out.find(" removed, 0 unchanged\n"), std::string::npos) << compared.out;
            EXPECT_NE(checked.out, "");
        } else {
            EXPECT_EQ(exported.status, 3);
            EXPECT_EQ(exported.err, "worldexport: " + told);
            EXPECT_EQ(checked.status, 3);
            EXPECT_EQ(checked.err, "worldcheck: " + told);
            EXPECT_EQ(checked.out, "");
            EXPECT_EQ(compared.status, 2);
            EXPECT_EQ(compared.err, "worlddiff: " + told);
            EXPECT_EQ(compared.out, "");
        }
    }
    // The empty worlds are clean: no record, no finding, nothing told.
    for (const char* name : {"empty.scx", "eighteen.scx", "header.scx", "low offsets.scx"}) {
        SCOPED_TRACE(name);
        const support::RunResult exported = worldexport({name});
        EXPECT_EQ(exported.status, 0);
        EXPECT_EQ(exported.err, "");
        EXPECT_EQ(std::count(exported.out.begin(), exported.out.end(), '\n'), 1) << "more than the CSV's header";
        const support::RunResult checked = worldcheck({name});
        EXPECT_EQ(checked.status, 0);
        EXPECT_EQ(checked.out, "0 errors, 0 warnings, 0 info\n");
        EXPECT_EQ(checked.err, "");
        const support::RunResult same = worlddiff({"empty.scx", name});
        EXPECT_EQ(same.status, 0);
        EXPECT_EQ(same.err, "");
    }
}

}  // namespace
