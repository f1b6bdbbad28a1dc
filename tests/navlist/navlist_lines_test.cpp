// navlist's station lines, pages and section ends, checked byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"

namespace {

using fixture::Station;
using fixture::WorldBuilder;
using support::ProgramTest;
using support::right;

const std::string kVorHeading = "ID    City                     Lat    Lon    Elev   Freq    Crs   \n\n";
const std::string kNdbHeading = "ID    City                     Lat    Lon    Freq    Elev  \n\n";

std::string vor_frame(const std::string& path, const std::string& page) {
    return "\f\n\n" + path + " VORs  Page: " + page + "\n\n" + kVorHeading;
}
std::string ndb_frame(const std::string& path, const std::string& page) {
    return "\f\n\n" + path + " NDBs  Page: " + page + "\n\n" + kNdbHeading;
}

// The columns every station line starts with, from already formatted numbers.
std::string columns(const std::string& id, const std::string& name, const std::string& lat,
                    const std::string& lon) {
    return right(id, 5) + "," + right(name, 24) + "," + right(lat, 6) + "," + right(lon, 6) + ",";
}

using NavlistLines = ProgramTest;

TEST_F(NavlistLines, VorStationLines) {
    WorldBuilder w;
    w.vor_section(0, 199).run_starts_here(0);
    w.vor({"BRAVO", "A NAME OF TWENTY-FOUR CH", fixture::latitude_value(51.5), fixture::longitude_value(-0.46), 100});
    w.vor({"LOW", "HIGHEST CONVERTED", -1, -1, 9998});
    w.vor({"IDENTX", "NOT CONVERTED", 0x400000, 0x400000, 9999});
    w.filler(3).brk().run_starts_here(1).vor({"ONE", "CHANNEL ONE", -8388608, -8388608, 0xFFFF});
    w.brk().run_starts_here(199).vor({"LAST", "CHANNEL 199", 8388607, 8388607, 0});
    const std::string path = write(w);
    const auto r = navlist({path});
    EXPECT_EQ(r.out, vor_frame(path, "1  ") +
                         columns("BRAVO", "A NAME OF TWENTY-FOUR CH", "51.5", "-0.5") + "   328, 108.00\n" +
                         columns("LOW", "HIGHEST CONVERTED", "-0.0", "-0.0") + " 32793, 108.00\n" +
                         columns("IDENT", "NOT CONVERTED", "75.5", "90.0") + "     0, 108.00\n" +
                         columns("ONE", "CHANNEL ONE", "-151.0", "-180.0") + "     0, 108.05\n" +
                         columns("LAST", "CHANNEL 199", "151.0", "180.0") + "     0, 117.95\n" + "\f");
    EXPECT_EQ(r.status, 0);
}

TEST_F(NavlistLines, CourseLinesSumCourseAndCorrection) {
    WorldBuilder w;
    w.vor_section(2, 2).run_starts_here(2);
    w.course({"CRS", "WRAPS TO ONE", 0, 0, 10}, 0xFF00, 0x0200);
    w.course({"MAX", "JUST UNDER A TURN", 0, 0, 10}, 0xFFFF, 0);
    w.course({"HALF", "HALF A TURN", 0, 0, 10}, 0x4000, 0x4000);
    const std::string path = write(w);
    const auto r = navlist({path});
    EXPECT_EQ(r.out, vor_frame(path, "1  ") + columns("CRS", "WRAPS TO ONE", "0.0", "0.0") + "    33, 108.10,   1\n" +
                         columns("MAX", "JUST UNDER A TURN", "0.0", "0.0") + "    33, 108.10, 360\n" +
                         columns("HALF", "HALF A TURN", "0.0", "0.0") + "    33, 108.10, 180\n" + "\f");
}

// The elevation limit is the same on both kinds of VOR line: 9998 m is the
// highest converted, anything above prints as 0 (an unsigned test).
TEST_F(NavlistLines, ElevationLimitOnStationAndCourseLines) {
    struct Case {
        std::uint16_t metres;
        const char* feet;  // as "%6.0f" prints it
    };
    const Case cases[] = {
        {1, "3"},          // 1 x 3.28 = 3.28
        {9998, "32793"},   // 9998 x 3.28 = 32793.44
        {9999, "0"},       // 32796.72 were it converted
        {0xFFFF, "0"},     // 214954.8 were it converted, -3.28 if signed
    };
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    std::string expected;
    for (const Case& c : cases) {
        const std::string name = "ELEVATION " + std::to_string(c.metres);
        w.vor({"VOR", name, 0, 0, c.metres}).course({"CRS", name, 0, 0, c.metres}, 0, 0);
        expected += columns("VOR", name, "0.0", "0.0") + right(c.feet, 6) + ", 108.00\n" +
                    columns("CRS", name, "0.0", "0.0") + right(c.feet, 6) + ", 108.00,   0\n";
    }
    const std::string path = write(w);
    const auto r = navlist({path});
    EXPECT_EQ(r.out, vor_frame(path, "1  ") + expected + "\f");
    EXPECT_EQ(r.status, 0);
}

// Channels above 199 are allowed by the header; the frequency 10800 + 5c is
// kept in 16 bits, so high channels wrap to small values, which the
// frequency piece pads with zeros on both sides of the point.
TEST_F(NavlistLines, WrappedChannelFrequenciesAreZeroPadded) {
    struct Case {
        std::uint16_t channel;
        const char* frequency;
    };
    const Case cases[] = {
        {10948, "000.04"},  // 10800 + 5 x 10948 = 65540; 65540 - 65536 = 4
        {10968, "001.04"},  // 10800 + 5 x 10968 = 65640; 65640 - 65536 = 104
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        WorldBuilder w;
        w.vor_section(c.channel, c.channel).run_starts_here(c.channel);
        w.vor({"VOR", "WRAPPED", 0, 0, 0}).course({"CRS", "WRAPPED", 0, 0, 0}, 0x4000, 0);
        const std::string path = write(w);
        const auto r = navlist({path});
        EXPECT_EQ(r.out, vor_frame(path, "1  ") + columns("VOR", "WRAPPED", "0.0", "0.0") + "     0, " +
                             c.frequency + "\n" + columns("CRS", "WRAPPED", "0.0", "0.0") + "     0, " +
                             c.frequency + ",  90\n" + "\f");
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(NavlistLines, NdbStationLines) {
    WorldBuilder w;
    w.ndb_section();
    w.ndb({"NDB", "BCD FREQUENCY", 0, 0, 7999}, 0x0344, 0x05);
    w.brk().filler();
    w.ndb({"SMALL", "TWO DIGITS", 0, 0, 8000}, 0x0099, 0xF0);
    w.ndb({"WIDE", "FOUR DIGITS", 0, 0, 0xFFFF}, 0x1750, 0x09);
    w.ndb_section_ends_here();
    const std::string path = write(w);
    const auto r = navlist({path});
    EXPECT_EQ(r.out, ndb_frame(path, "1  ") + columns("NDB", "BCD FREQUENCY", "0.0", "0.0") + "  344.5,26237,\n" +
                         columns("SMALL", "TWO DIGITS", "0.0", "0.0") + "   99.0,    0,\n" +
                         columns("WIDE", "FOUR DIGITS", "0.0", "0.0") + " 1750.9,    0,\n" + "\f");
    EXPECT_EQ(r.status, 0);
}

TEST_F(NavlistLines, FiftyThirdStationOpensPageTwoAndNdbStartsAtPageOne) {
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    for (int i = 0; i < 53; ++i) w.vor({"V", "V", 0, 0, 0});
    w.brk();
    w.ndb_section();
    for (int i = 0; i < 2; ++i) w.ndb({"N", "N", 0, 0, 0}, 0x200, 0);
    w.ndb_section_ends_here();
    const std::string path = write(w);
    const std::string vor_line = columns("V", "V", "0.0", "0.0") + "     0, 108.00\n";
    const std::string ndb_line = columns("N", "N", "0.0", "0.0") + "  200.0,    0,\n";
    std::string expected = vor_frame(path, "1  ");
    for (int i = 0; i < 52; ++i) expected += vor_line;
    expected += vor_frame(path, "2  ") + vor_line + ndb_frame(path, "1  ") + ndb_line + ndb_line + "\f";
    const auto r = navlist({path});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
}

TEST_F(NavlistLines, UnknownCodesEndTheProgram) {
    struct Case {
        std::uint8_t code;
        const char* vor_message;
    };
    for (const Case c : {Case{7, "unknown Rec Type 7\n"}, Case{0x7f, "unknown Rec Type 7f\n"},
                         Case{0xff, "unknown Rec Type ff\n"}}) {
        WorldBuilder w;
        w.vor_section(0, 0).run_starts_here(0).vor({"OK", "BEFORE", 0, 0, 0}).u8(c.code).vor({"NO", "AFTER", 0, 0, 0});
        const std::string path = write(w);
        const auto r = navlist({path});
        EXPECT_EQ(r.out, vor_frame(path, "1  ") + columns("OK", "BEFORE", "0.0", "0.0") + "     0, 108.00\n" +
                             c.vor_message);
        EXPECT_EQ(r.status, 2);
    }

    // In the NDB section the message gives the position just past the code;
    // a course record (code 5) is unknown there.
    WorldBuilder w;
    w.ndb_section().ndb({"OK", "BEFORE", 0, 0, 0}, 0x344, 0);
    const std::uint32_t after_code = w.position() + 1;
    w.course({"NO", "AFTER", 0, 0, 0}, 0, 0).ndb_section_ends_here();
    const std::string path = write(w);
    const auto r = navlist({path});
    char message[64];
    std::snprintf(message, sizeof message, "Unknown record 5 offset %08x\n", after_code);
    EXPECT_EQ(r.out, ndb_frame(path, "1  ") + columns("OK", "BEFORE", "0.0", "0.0") + "  344.0,    0,\n" + message);
    EXPECT_EQ(r.status, 1);
}

TEST_F(NavlistLines, NdbSectionEnds) {
    const Station s{"N", "N", 0, 0, 0};
    const std::string line = columns("N", "N", "0.0", "0.0") + "  344.0,    0,\n";

    // A record that starts before the end is read whole.
    WorldBuilder straddles;
    straddles.ndb_section().ndb(s, 0x344, 0);
    straddles.header_u32(fixture::at::ndb_section_end, straddles.position() + 1).ndb(s, 0x344, 0).u8(0x77);
    std::string path = write(straddles, "straddles");
    auto r = navlist({path});
    EXPECT_EQ(r.out, ndb_frame(path, "1  ") + line + line + "\f");
    EXPECT_EQ(r.status, 0);

    // An end beyond the end of the file: the next code meets the end.
    WorldBuilder beyond;
    beyond.ndb_section().ndb(s, 0x344, 0).header_u32(fixture::at::ndb_section_end, 0xFFFFFFFF);
    path = write(beyond, "beyond");
    r = navlist({path});
    char message[64];
    std::snprintf(message, sizeof message, "Unknown record ffff offset %08x\n", beyond.position());
    EXPECT_EQ(r.out, ndb_frame(path, "1  ") + line + message);
    EXPECT_EQ(r.status, 1);

    // A section that starts past the end of the file.
    WorldBuilder past;
    past.header_u32(fixture::at::ndb_section_offset, 0x12345).header_u32(fixture::at::ndb_section_end, 0x20000);
    r = navlist({write(past, "past")});
    EXPECT_EQ(r.out, "Unknown record ffff offset 00012345\n");
    EXPECT_EQ(r.status, 1);

    // An end at or below the start: nothing is read.
    WorldBuilder before;
    before.ndb_section().u8(0x99);
    before.header_u32(fixture::at::ndb_section_end, 128);
    r = navlist({write(before, "before")});
    EXPECT_EQ(r.out, "\f");
    EXPECT_EQ(r.status, 0);
}

TEST_F(NavlistLines, TruncatedRecordsKeepThePreviousBytesOfTheirKind) {
    // The second VOR body stops inside its identifier: the line shows the
    // two new bytes followed by what the first record left.
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0).vor({"AAAAA", "FIRST NAME", 0, 0, 100});
    const std::size_t second = w.position();
    w.vor({"BBBBB", "SECOND NAME", 0, 0, 200}).truncate(second + 1 + 16);
    const std::string path = write(w);
    const auto r = navlist({path});
    EXPECT_EQ(r.out, vor_frame(path, "1  ") + columns("AAAAA", "FIRST NAME", "0.0", "0.0") + "   328, 108.00\n" +
                         columns("BBAAA", "FIRST NAME", "0.0", "0.0") + "   656, 108.00\n" + "\f");
    EXPECT_EQ(r.status, 0);

    // A cut NDB body keeps the frequency bytes of the record before it.
    WorldBuilder ndb;
    ndb.ndb_section().ndb({"FIRST", "FIRST", 0, 0, 0}, 0x344, 0x05);
    const std::size_t cut = ndb.position();
    ndb.ndb({"NEXT", "NEXT", 0, 0, 0}, 0x0123, 0x04).truncate(cut + 1 + 14).ndb_section_ends_here();
    ndb.header_u32(fixture::at::ndb_section_end, 0xFFFFFFFF);
    const std::string ndb_path = write(ndb, "ndb");
    const auto r2 = navlist({ndb_path});
    EXPECT_EQ(r2.out, ndb_frame(ndb_path, "1  ") + columns("FIRST", "FIRST", "0.0", "0.0") + "  344.5,    0,\n" +
                          columns("NERST", "FIRST", "0.0", "0.0") + "  123.4,    0,\n" + "\f");
    EXPECT_EQ(r2.status, 0);
}

TEST_F(NavlistLines, VorSectionRunningIntoTheEndStillListsTheNdbSection) {
    WorldBuilder w;
    w.ndb_section().ndb({"NDB", "BEFORE THE VORS", 0, 0, 0}, 0x344, 0).ndb_section_ends_here();
    w.vor_section(0, 5).run_starts_here(0).vor({"VOR", "AT THE END", 0, 0, 0});
    const std::string path = write(w);
    const auto r = navlist({path});
    EXPECT_EQ(r.out, vor_frame(path, "1  ") + columns("VOR", "AT THE END", "0.0", "0.0") + "     0, 108.00\n" +
                         ndb_frame(path, "1  ") + columns("NDB", "BEFORE THE VORS", "0.0", "0.0") + "  344.0,    0,\n" +
                         "\f");
    EXPECT_EQ(r.status, 0);

    // The NDB section starts exactly at the end of the file, where the VOR
    // section left the end-of-file indicator set: the seek clears it, and the
    // first code read meets the end of the file.
    WorldBuilder at_end;
    at_end.vor_section(0, 5).run_starts_here(0).vor({"VOR", "AT THE END", 0, 0, 0});
    at_end.ndb_section().header_u32(fixture::at::ndb_section_end, 0xFFFFFFFF);
    const std::string at_end_path = write(at_end, "at_end");
    const auto r2 = navlist({at_end_path});
    char message[64];
    std::snprintf(message, sizeof message, "Unknown record ffff offset %08x\n", at_end.position());
    EXPECT_EQ(r2.out, vor_frame(at_end_path, "1  ") + columns("VOR", "AT THE END", "0.0", "0.0") + "     0, 108.00\n" +
                          message);
    EXPECT_EQ(r2.status, 1);
}

}  // namespace
