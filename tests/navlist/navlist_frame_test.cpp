// navlist's frame: which file it opens, what it says when it cannot, and how
// it closes the listing.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"

namespace {

using fixture::WorldBuilder;
using support::ProgramTest;

using NavlistFrame = ProgramTest;

// Nothing is written to the test's directory first, so the default name finds no file. The message
// goes to standard output, not standard error.
TEST_F(NavlistFrame, NoArgumentAndNoDefaultFile) {
    const auto r = navlist({});
    EXPECT_EQ(r.out, "Unable to open WORLD3.SCX in this directory\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(NavlistFrame, PathThatCannotBeOpenedOrRead) {
    std::filesystem::create_directory(dir_ + "/adir");
    // Opening a directory for reading succeeds on some platforms and fails only at the first read;
    // both must end in the same message.
    for (const std::string& path : {dir_ + "/missing.scx", dir_ + "/adir", std::string("adir")}) {
        SCOPED_TRACE(path);
        const auto r = navlist({path});
        EXPECT_EQ(r.out, "Unable to open " + path + " for reading\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(NavlistFrame, FilesWithNeitherSection) {
    WorldBuilder zero_offsets;
    WorldBuilder offsets_127;
    // 127 is the last byte of the 128-byte header, the highest offset that still counts as no
    // section.
    offsets_127.header_u32(fixture::at::vor_section_offset, 127).header_u32(fixture::at::ndb_section_offset, 127);
    WorldBuilder eighteen_bytes;
    eighteen_bytes.truncate(18);
    const std::pair<const char*, WorldBuilder> cases[] = {
        {"empty", WorldBuilder().truncate(0)},
        {"eighteen bytes", eighteen_bytes},
        {"zero offsets", zero_offsets},
        {"offsets of 127", offsets_127},
    };
    for (const auto& [name, world] : cases) {
        SCOPED_TRACE(name);
        const auto r = navlist({write(world)});
        EXPECT_EQ(r.out, "No Navaids in this file\n");
        // Having no section is a normal result, unlike a file that cannot be opened.
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(NavlistFrame, ShortHeaderCanStillNameASection) {
    // 22 bytes: vor_section_offset is there, the channel range is not (0 to 0).
    WorldBuilder w;
    // The offset names a place beyond the end of the 22 bytes, but the section counts as present,
    // so the output is the closing form feed and not the message about no navaids.
    w.header_u32(fixture::at::vor_section_offset, 128).truncate(22);
    const auto r = navlist({write(w)});
    EXPECT_EQ(r.out, "\f");
    EXPECT_EQ(r.status, 0);
}

TEST_F(NavlistFrame, DefaultFileInTheCurrentDirectoryAndExtraArgumentsIgnored) {
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0).vor({"DEF", "DEFAULT", 0, 0, 0});
    write(w, "WORLD3.SCX");
    const std::string expected =
        "\f\n\nWORLD3.SCX VORs  Page: 1  \n\n"
        "ID    City                     Lat    Lon    Elev   Freq    Crs   \n\n"
        "  DEF,                 DEFAULT,   0.0,   0.0,     0, 108.00\n"
        "\f";
    auto r = navlist({});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
    // Naming the default file gives the same heading as naming none, so one expected text serves
    // both runs.
    r = navlist({"WORLD3.SCX", "extra", "arguments"});
    EXPECT_EQ(r.out, expected);
}

TEST_F(NavlistFrame, PresentSectionsThatListNothingStillClose) {
    WorldBuilder vor_only;
    vor_only.vor_section(3, 2);  // first above last: no table, no record
    WorldBuilder ndb_only;
    ndb_only.ndb_section().ndb({"N", "N", 0, 0, 0}, 0x344, 0);  // ends at 0: nothing read
    for (const WorldBuilder& w : {vor_only, ndb_only}) {
        const auto r = navlist({write(w)});
        // No page heading appears, since no station line was there to open a page.
        EXPECT_EQ(r.out, "\f");
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(NavlistFrame, UnwritableStandardOutputIsAFailure) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full like /dev/full";
#endif
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    // At about 60 bytes a line this is some 120,000 bytes, more than the 64 KiB output buffer, so
    // writing fails during the listing. The empty world prints one short message, which fails only
    // when the buffer is flushed at the end.
    for (int i = 0; i < 2000; ++i) w.vor({"FULL", "DISK", 0, 0, 0});
    for (const WorldBuilder& world : {w, WorldBuilder()}) {
        // The device opens normally and refuses each write with the error for a full disk, which
        // the message must repeat.
        const auto r = navlist({write(world)}, {.cwd = "", .stdout_path = "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "navlist: error writing standard output: No space left on device\n");
    }
}

}  // namespace
