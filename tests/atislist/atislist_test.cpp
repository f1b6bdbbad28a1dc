// atislist end to end: the section loop, the placement and ATIS lines, and
// what it does with damaged lengths.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"

namespace {

using fixture::WorldBuilder;
using support::ProgramTest;

std::string placement_frame(const std::string& path, const std::string& page) {
    return "\f\n\n" + path + " Placement Page " + page + "\n\n";
}
std::string atis_frame(const std::string& path, const std::string& page) {
    return "\f\n\n" + path + " ATIS Page " + page + "\n\n";
}

using Atislist = ProgramTest;

TEST_F(Atislist, ListsPlacementTextsThenBroadcasts) {
    WorldBuilder w;
    w.placement_section().placement("Hello").skip_record(10).placement("Caf\xe9 \x80 au lait").filler();
    w.placement("World").skip_record(7).filler(2).placement("after the end");
    w.atis_section().atis(0x27, 0x50, "Information Alpha").brk().filler();
    w.atis(0x18, 0x05, "cut\xB0here").atis(0x19, 0x0A, "BCD bytes print as hex");
    // Both frequency bytes print as two digits, zero-padded.
    w.atis(0x08, 0x05, "units below 0x10");
    // 0x7F is the highest byte kept; 0x80 is the lowest that ends the text.
    w.atis(0x20, 0x00, "keeps\x7f" "cuts\x80gone").filler(2);
    const std::string path = write(w);
    const auto r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path, "1  ") + "Hello\n" + "Caf\xe9 \x80 au lait\n" + "World\n" +
                         atis_frame(path, "1  ") + "ATIS 127.50 Information Alpha\n" + "ATIS 118.05 cut\n" +
                         "ATIS 119.0a BCD bytes print as hex\n" + "ATIS 108.05 units below 0x10\n" +
                         "ATIS 120.00 keeps\x7f" "cuts\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Atislist, FrameOfTheProgram) {
    EXPECT_EQ(atislist({}).out, "Unable to open WORLD4.SCX in this directory\n");
    EXPECT_EQ(atislist({}).status, 1);
    std::filesystem::create_directory(dir_ + "/adir");
    for (const std::string& path : {dir_ + "/missing", dir_ + "/adir"}) {
        const auto r = atislist({path});
        EXPECT_EQ(r.out, "Unable to open " + path + " for reading\n");
        EXPECT_EQ(r.status, 1);
    }

    // No section at all: no output at all.
    auto r = atislist({write(WorldBuilder())});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);

    WorldBuilder w;
    w.atis_section().atis(0x21, 0x00, "default file").filler(2);
    write(w, "WORLD4.SCX");
    r = atislist({});
    EXPECT_EQ(r.out, atis_frame("WORLD4.SCX", "1  ") + "ATIS 121.00 default file\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Atislist, UnwritableStandardOutputIsAFailure) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no device that is always full like /dev/full";
#endif
    WorldBuilder w;
    w.atis_section().atis(0x21, 0x00, "default file").filler(2);
    write(w, "WORLD4.SCX");
    const auto r = atislist({"WORLD4.SCX"}, {.cwd = "", .stdout_path = "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "atislist: error writing standard output: No space left on device\n");
}

// A section is present only when its offset points past the 128-byte header.
// Header byte 1 holds an unknown code and byte 127 a filler, so a section
// wrongly sought at offset 1 or 127 would show.
TEST_F(Atislist, SectionOffsetsAtTheEndOfTheHeader) {
    struct Case {
        bool placement;  // which offset field the case sets; the other stays 0
        std::uint32_t offset;
        bool listed;
    };
    const Case cases[] = {
        {true, 1, false}, {true, 127, false}, {true, 128, true},
        {false, 1, false}, {false, 127, false}, {false, 128, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.placement ? "placement " : "atis ") << c.offset);
        WorldBuilder w;
        w.header_u16(1, 0x9999);
        if (c.placement) {
            w.header_u32(fixture::at::placement_section_offset, c.offset).placement("behind the header");
        } else {
            w.header_u32(fixture::at::atis_section_offset, c.offset).atis(0x20, 0x00, "behind the header");
        }
        w.filler(2);
        const std::string path = write(w);
        const auto r = atislist({path});
        const std::string listing = c.placement ? placement_frame(path, "1  ") + "behind the header\n"
                                                : atis_frame(path, "1  ") + "ATIS 120.00 behind the header\n";
        EXPECT_EQ(r.out, c.listed ? listing : "");
        EXPECT_EQ(r.status, 0);
    }
}

// The previous code starts as the end-of-file indication, not as a filler, so
// a single filler at the start of a section ends nothing.
TEST_F(Atislist, SectionsOpeningWithOneFiller) {
    WorldBuilder w;
    w.placement_section().filler().placement("after one filler").filler(2);
    w.atis_section().filler().atis(0x20, 0x00, "after one filler").filler(2);
    const std::string path = write(w);
    const auto r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path, "1  ") + "after one filler\n" + atis_frame(path, "1  ") +
                         "ATIS 120.00 after one filler\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Atislist, ListingIsATextStreamOfThePlatform) {
    // On Windows every "\n" reaches the file as "\r\n"; carriage returns,
    // form feeds and Ctrl-Z in a text go through as they are, everywhere.
    WorldBuilder w;
    w.placement_section().placement("carriage\rreturn").placement("ctrl-z \x1a, form feed \f, end\r").filler(2);
    const std::string path = write(w);
    const auto r = atislist({path});
    const std::string listing = placement_frame(path, "1  ") + "carriage\rreturn\n" + "ctrl-z \x1a, form feed \f, end\r\n";
    EXPECT_EQ(r.out, listing);
    EXPECT_EQ(r.out_bytes, support::as_text_stream(listing));
    EXPECT_EQ(r.status, 0);
}

TEST_F(Atislist, TwoFillersAtTheStartListNothingAndTheAtisSectionIsStillRead) {
    WorldBuilder w;
    w.placement_section().filler(2).placement("never");
    w.atis_section().atis(0x22, 0x75, "read").filler(2);
    const std::string path = write(w);
    const auto r = atislist({path});
    EXPECT_EQ(r.out, atis_frame(path, "1  ") + "ATIS 122.75 read\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Atislist, SectionsRunningIntoTheEndOfTheFile) {
    // The placement section names the end of the file as an unknown code.
    WorldBuilder placement;
    placement.placement_section().placement("last").filler();
    std::string path = write(placement, "placement");
    auto r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path, "1  ") + "last\n" + "unknown Rec Type ffff\n");
    EXPECT_EQ(r.status, 2);

    // The ATIS section fails silently.
    WorldBuilder atis;
    atis.atis_section().atis(0x18, 0x00, "last");
    path = write(atis, "atis");
    r = atislist({path});
    EXPECT_EQ(r.out, atis_frame(path, "1  ") + "ATIS 118.00 last\n");
    EXPECT_EQ(r.status, 2);

    // A tail cut by the end of the file sets the end-of-file indicator: the
    // line shows what was read and the section ends without an error.
    WorldBuilder cut;
    cut.atis_section().filler(2);
    cut.placement_section().placement_raw(27 + 20, "Trunc");
    path = write(cut, "cut");
    r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path, "1  ") + "Trunc\n");
    EXPECT_EQ(r.status, 0);

    // The same cut placement section, with the ATIS section at exactly the
    // end of the file: the seek clears the indicator the cut tail set, so the
    // ATIS section is read, and its first code meets the end of the file.
    WorldBuilder atis_at_end;
    atis_at_end.placement_section().placement_raw(27 + 20, "Trunc").atis_section();
    path = write(atis_at_end, "atis_at_end");
    r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path, "1  ") + "Trunc\n");
    EXPECT_EQ(r.status, 2);
}

TEST_F(Atislist, CodesOfTheOtherSection) {
    WorldBuilder placement;
    placement.placement_section().placement("before").brk().filler(2);
    std::string path = write(placement, "placement");
    auto r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path, "1  ") + "before\n" + "unknown Rec Type 15\n");
    EXPECT_EQ(r.status, 2);

    WorldBuilder atis;
    atis.atis_section().atis(0x18, 0x00, "before").placement("after").filler(2);
    path = write(atis, "atis");
    r = atislist({path});
    EXPECT_EQ(r.out, atis_frame(path, "1  ") + "ATIS 118.00 before\n");
    EXPECT_EQ(r.status, 2);
}

TEST_F(Atislist, SkipRecordsNeverOpenAPageAndEachListingPagesOnItsOwn) {
    WorldBuilder w;
    w.placement_section();
    for (int i = 0; i < 200; ++i) w.skip_record(12);
    for (int i = 0; i < 53; ++i) w.placement("P").skip_record(7);
    w.filler(2).atis_section();
    for (int i = 0; i < 53; ++i) w.atis(0x30, 0x00, "A");
    w.filler(2);
    const std::string path = write(w);
    std::string expected = placement_frame(path, "1  ");
    for (int i = 0; i < 52; ++i) expected += "P\n";
    expected += placement_frame(path, "2  ") + "P\n" + atis_frame(path, "1  ");
    for (int i = 0; i < 52; ++i) expected += "ATIS 130.00 A\n";
    expected += atis_frame(path, "2  ") + "ATIS 130.00 A\n";
    const auto r = atislist({path});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
}

TEST_F(Atislist, DamagedLengths) {
    const std::string long_text(300, 'L');
    WorldBuilder w;
    w.placement_section();
    w.placement_raw(5, "").placement("after a short length");
    w.placement_raw(27 + 300, long_text).placement("after a long tail");
    w.placement("a long earlier text").placement_raw(27 + 3, "abc").placement_raw(27, "");
    w.filler(2).atis_section();
    w.atis_raw(0x20, 0x00, 3, "").atis(0x20, 0x05, "after a short length");
    w.atis_raw(0x20, 0x10, 16 + 300, long_text).atis(0x20, 0x15, "after a long tail");
    w.atis(0x20, 0x20, "a long earlier text").atis_raw(0x20, 0x25, 16 + 3, "ab\xC0").atis_raw(0x20, 0x30, 16, "");
    w.filler(2);
    const std::string path = write(w);
    const auto r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path, "1  ") + "\n" + "after a short length\n" + long_text.substr(0, 256) +
                         "\n" + "after a long tail\n" + "a long earlier text\n" + "abc\n" + "\n" +
                         atis_frame(path, "1  ") + "ATIS 120.00 \n" + "ATIS 120.05 after a short length\n" +
                         "ATIS 120.10 " + long_text.substr(0, 256) + "\n" + "ATIS 120.15 after a long tail\n" +
                         "ATIS 120.20 a long earlier text\n" + "ATIS 120.25 ab\n" + "ATIS 120.30 \n");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
