// Damaged and hostile world files: each has one exact outcome, and none may
// crash, hang or read past a buffer.
#include <gtest/gtest.h>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"

namespace {

using fixture::WorldBuilder;
using support::ProgramTest;

// The listing is compared byte for byte, so the path and the column spacing must match what
// navlist prints. The expectations below show this head only where a station is listed; a VOR or
// NDB section without records gives a lone form feed.
std::string vor_frame(const std::string& path) {
    return "\f\n\n" + path +
           " VORs  Page: 1  \n\nID    City                     Lat    Lon    Elev   Freq    Crs   \n\n";
}
std::string placement_frame(const std::string& path) { return "\f\n\n" + path + " Placement Page 1  \n\n"; }
std::string atis_frame(const std::string& path) { return "\f\n\n" + path + " ATIS Page 1  \n\n"; }

using Hostile = ProgramTest;

TEST_F(Hostile, SectionOffsetsPastTheEndOfTheFile) {
    // The two programs are held separately because they read different sections of the same file:
    // a bad placement offset leaves navlist at status 0 but gives atislist status 2.
    struct Case {
        std::size_t field;
        std::uint32_t offset;
        std::uint32_t ndb_end;
        const char* navlist_out;
        int navlist_status;
        const char* atislist_out;
        int atislist_status;
    };
    // The two large NDB offsets differ in the section end. With end 0 nothing is read and only the
    // form feed comes out. With end 0xFFFFFFFF, offset 0xFFFFFFF0 lies 15 below it, so a read is
    // tried there and reported as record ffff with status 1.
    const Case cases[] = {
        {fixture::at::vor_section_offset, 0x10000, 0, "\f", 0, "", 0},
        {fixture::at::vor_section_offset, 0xFFFFFFFF, 0, "\f", 0, "", 0},
        {fixture::at::ndb_section_offset, 0xFFFFFFFF, 0, "\f", 0, "", 0},
        {fixture::at::ndb_section_offset, 0xFFFFFFF0, 0xFFFFFFFF, "Unknown record ffff offset fffffff0\n", 1, "", 0},
        {fixture::at::placement_section_offset, 0x10000, 0, "No Navaids in this file\n", 0, "unknown Rec Type ffff\n", 2},
        {fixture::at::placement_section_offset, 0xFFFFFFFF, 0, "No Navaids in this file\n", 0,
         "unknown Rec Type ffff\n", 2},
        {fixture::at::atis_section_offset, 0xFFFFFFFF, 0, "No Navaids in this file\n", 0, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " offset " << c.offset);
        WorldBuilder w;
        // The header's 128 bytes and 40 fillers make a file of 168 bytes, so even the smallest
        // offset tried, 0x10000, lies past its end.
        w.header_u32(c.field, c.offset).header_u32(fixture::at::ndb_section_end, c.ndb_end).filler(40);
        const std::string path = write(w);
        auto r = navlist({path});
        EXPECT_EQ(r.out, c.navlist_out);
        EXPECT_EQ(r.status, c.navlist_status);
        r = atislist({path});
        EXPECT_EQ(r.out, c.atislist_out);
        EXPECT_EQ(r.status, c.atislist_status);
    }
}

// A channel is worth 0.05 above 108.00: channel 199 gives 108.00 + 9.95 = 117.95, and 200 gives
// 118.00, which is still listed. Channel 65535 counts as -1 and gives 107.95. Where two stations
// are expected, the one after the break is on the last channel.
TEST_F(Hostile, ChannelRangesAtAndPastTheBand) {
    struct Case {
        std::uint16_t first, last;
        const char* frequencies;  // of the two stations listed, if any
    };
    // Each file: a run on the first channel, a station, a break, a station.
    const Case cases[] = {
        {0, 199, " 108.00\n 117.95\n"},     {0, 200, " 108.00\n 118.00\n"},
        {0, 65535, " 108.00\n 107.95\n"},   {65535, 199, ""},
        {65535, 200, ""},                   {65535, 65535, " 107.95\n"},
        {199, 65535, " 117.95\n 107.95\n"}, {200, 201, " 118.00\n 118.05\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
        WorldBuilder w;
        w.vor_section(c.first, c.last);
        // A range whose first channel is above its last holds no channel for a run to start on,
        // and no station is expected from it.
        if (c.first <= c.last) w.run_starts_here(c.first);
        w.vor({"S", "S", 0, 0, 0}).brk().vor({"S", "S", 0, 0, 0});
        const std::string path = write(w);
        const auto r = navlist({path});
        std::string lines;
        // The match begins at the newline before a station's line, so the search resumes at at +
        // 1. Resuming behind the line's end would miss an adjacent station, whose match needs that
        // same newline.
        for (std::size_t at = r.out.find("\n    S,"); at != std::string::npos; at = r.out.find("\n    S,", at + 1)) {
            // Seven characters before the line's end and the newline itself make eight, such as "
            // 108.00\n".
            lines += r.out.substr(r.out.find('\n', at + 1) - 7, 8);
        }
        EXPECT_EQ(lines, c.frequencies);
        EXPECT_EQ(r.status, 0);
        // The closing form feed is expected even in the two cases that list no station.
        EXPECT_EQ(r.out.back(), '\f');
    }
}

TEST_F(Hostile, RecordLengths) {
    // Every sized record kind with every length around its head size; the
    // record after it must still be found where the length says.
    const std::uint16_t lengths[] = {0, 1, 6, 7, 15, 16, 26, 27, 28, 0xFFFF};
    for (const std::uint16_t length : lengths) {
        SCOPED_TRACE(length);
        // A record's length counts its head, so the tail is what remains: length 28 with a head of
        // 27 leaves one 'T'. The test before the subtraction keeps a shorter length from wrapping
        // round to a huge unsigned count.
        auto tail = [&](std::size_t consumed) {
            return std::string(length > consumed ? length - consumed : 0, 'T');
        };
        // At most 256 characters of a tail are printed, though all of it must be passed over:
        // length 0xFFFF writes 65508 bytes behind a placement head.
        auto shown = [&](std::size_t consumed) { return tail(consumed).substr(0, 256); };

        WorldBuilder w;
        w.placement_section().skip_record(length).placement("after skip");
        w.placement_raw(length, tail(27)).placement("after placement").filler(2);
        w.atis_section().atis_raw(0x20, 0x00, length, tail(16)).atis(0x20, 0x05, "after atis").filler(2);
        const std::string path = write(w);
        const auto r = atislist({path});
        // The skipped record prints nothing, and a length of 27 or less leaves an empty placement
        // line. Finding "after skip" at length 0 shows that the reader still moves on when the
        // length is smaller than the head.
        EXPECT_EQ(r.out, placement_frame(path) + "after skip\n" + shown(27) + "\n" + "after placement\n" +
                             atis_frame(path) + "ATIS 120.00 " + shown(16) + "\n" + "ATIS 120.05 after atis\n");
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(Hostile, LengthsReachingPastTheEndOfTheFile) {
    WorldBuilder placement;
    // The placement section comes last so that its record runs into the file's end. The ATIS
    // section holds only fillers and adds nothing to the output.
    placement.atis_section().filler(2).placement_section().placement_raw(0xFFFF, std::string(300, 'P'));
    std::string path = write(placement, "placement");
    auto r = atislist({path});
    EXPECT_EQ(r.out, placement_frame(path) + std::string(256, 'P') + "\n");
    EXPECT_EQ(r.status, 0);

    WorldBuilder skip;
    // skip.position() has to be read after the record is appended. C++17 guarantees this order
    // within the chain; earlier standards leave it open. The truncations in
    // FilesEndingInsideARecord rely on it too.
    skip.atis_section().filler(2).placement_section().skip_record(20).truncate(skip.position() - 5);
    r = atislist({write(skip, "skip")});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Hostile, FilesOfFillerBytesOnly) {
    WorldBuilder zeros;
    zeros.filler(1000);
    std::string path = write(zeros, "zeros");
    EXPECT_EQ(navlist({path}).out, "No Navaids in this file\n");
    EXPECT_EQ(atislist({path}).out, "");

    // Every section pointing into the fillers.
    WorldBuilder pointed;
    for (std::size_t field : {fixture::at::vor_section_offset, fixture::at::ndb_section_offset,
                              fixture::at::placement_section_offset, fixture::at::atis_section_offset}) {
        pointed.header_u32(field, 128);
    }
    // The highest possible section end leaves the file's own end as the limit. The fillers are
    // passed over up to 128 + 1000 = 1128, which is the 0x468 in the message.
    pointed.header_u32(fixture::at::ndb_section_end, 0xFFFFFFFF).filler(1000);
    path = write(pointed, "pointed");
    auto r = navlist({path});
    EXPECT_EQ(r.out, "Unknown record ffff offset 00000468\n");
    EXPECT_EQ(r.status, 1);
    r = atislist({path});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Hostile, FilesEndingInsideARecord) {
    // Inside the channel table: the section ends before any record.
    WorldBuilder table;
    table.vor_section(0, 10).truncate(128 + 23);
    auto r = navlist({write(table, "table")});
    EXPECT_EQ(r.out, "\f");
    EXPECT_EQ(r.status, 0);

    // Inside a course body: the line is printed from the bytes there are.
    WorldBuilder body;
    // The course 0x4000 is a quarter of a 16-bit circle and prints as 90. The cut takes the city,
    // which prints as blanks, while the fields before it keep their values.
    body.vor_section(0, 0).run_starts_here(0).course({"CUT", "CUT", 0, 0, 10}, 0x4000, 0).truncate(body.position() - 35);
    std::string path = write(body, "body");
    r = navlist({path});
    EXPECT_EQ(r.out, vor_frame(path) + "  CUT,                        ,   0.0,   0.0,    33, 108.00,  90\n\f");
    EXPECT_EQ(r.status, 0);

    // Inside an ATIS head: the missing head bytes are zero, so the length is
    // 0 and no tail is read.
    WorldBuilder head;
    head.atis_section().atis(0x27, 0x50, "cut").truncate(head.position() - 17);
    path = write(head, "head");
    r = atislist({path});
    EXPECT_EQ(r.out, atis_frame(path) + "ATIS 127.50 \n");
    EXPECT_EQ(r.status, 0);

    // Inside an ATIS tail: the text is what was read.
    WorldBuilder tail;
    // The six bytes removed are " here" and one byte that follows the text, which leaves "cut
    // off".
    tail.atis_section().atis(0x27, 0x50, "cut off here").truncate(tail.position() - 6);
    path = write(tail, "tail");
    r = atislist({path});
    EXPECT_EQ(r.out, atis_frame(path) + "ATIS 127.50 cut off\n");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
