// The channel tracking of the VOR section: which frequency each station is
// listed with, as runs, break records and channel table entries move it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"

namespace {

using fixture::WorldBuilder;
using support::ProgramTest;

// Its ident is what frequencies() looks for at the start of a line, so the cases list their
// stations with this one.
const fixture::Station kStation{"S", "S", 0, 0, 0};

// The frequency column of every station line, one per line.
std::string frequencies(const std::string& listing) {
    std::istringstream in(listing);
    std::string line, freqs;
    while (std::getline(in, line)) {
        // The ident is right-aligned in five columns and the frequency fills the last six. Each
        // frequency is followed by a space, which is why the expected strings end in one.
        if (line.size() > 50 && line.compare(0, 6, "    S,") == 0) freqs += line.substr(line.size() - 6) + " ";
    }
    return freqs;
}

// One world and the frequencies it must list. A channel n within the band lists as 108.00 + n x
// 0.05, so 108.15 means channel 3.
struct AdvanceCase {
    const char* name;
    std::function<void(WorldBuilder&)> build;
    const char* expected;  // frequencies of the listed stations, in order

    // Makes a failure show the case's description, which the generated test names do not carry.
    friend void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }
};

const AdvanceCase kCases[] = {
    {"runs on the channels that have them; a channel without stations is skipped",
     [](WorldBuilder& w) {
         // Channel 2 gets no run, so the advance goes from 108.05 straight to 108.15.
         w.vor_section(0, 4).run_starts_here(0).vor(kStation).brk();
         w.run_starts_here(1).vor(kStation).vor(kStation).brk();
         w.run_starts_here(3).vor(kStation).brk();
         // The advance stops on the last channel whatever its entry (0 here).
         w.vor(kStation).brk();
         // A break after a station of the last channel ends the section.
         w.vor(kStation);
     },
     "108.00 108.05 108.05 108.15 108.20 "},
    {"a break before any station leaves the channel",
     [](WorldBuilder& w) { w.vor_section(0, 3).run_starts_here(1).brk().vor(kStation); }, "108.00 "},
    {"a second break in a row leaves the channel",
     [](WorldBuilder& w) {
         // The first break moves to channel 1. The second follows no station, so the last station
         // is still listed at 108.05 although the entry of channel 2 points at it.
         w.vor_section(0, 3).run_starts_here(0).vor(kStation).brk().run_starts_here(1).brk().run_starts_here(2);
         w.vor(kStation);
     },
     "108.00 108.05 "},
    {"negative entries are skipped",
     [](WorldBuilder& w) {
         w.vor_section(0, 3).channel_entry(1, -5).run_starts_here(0).vor(kStation).brk().run_starts_here(2);
         w.vor(kStation);
     },
     "108.00 108.10 "},
    {"an entry whose file position passes the 32-bit range wraps negative and never matches",
     [](WorldBuilder& w) {
         // Entries count from byte 128, and 0x7FFFFFF0 + 0x80 is 0x80000070, negative as a signed
         // 32-bit number.
         w.vor_section(0, 3).channel_entry(1, 0x7FFFFFF0).run_starts_here(0).vor(kStation).brk();
         w.run_starts_here(2).vor(kStation);
     },
     "108.00 108.10 "},
    {"an entry earlier than the break is passed over",
     [](WorldBuilder& w) {
         // Channels 0 and 1 name the same start, which lies before the break, so only the entry of
         // channel 2 matches.
         w.vor_section(0, 3).run_starts_here(0).run_starts_here(1).vor(kStation).brk().run_starts_here(2);
         w.vor(kStation);
     },
     "108.00 108.10 "},
    {"an entry three bytes before the break's code matches, four bytes before does not",
     [](WorldBuilder& w) {
         w.vor_section(0, 5).run_starts_here(0).vor(kStation);
         // Taken before brk() is added, so this is the file position of the break's code. Channel
         // 1 then lies one byte too early and channel 2 just matches; the range runs on to 5, so
         // stopping at the last channel would show as 108.25.
         const auto break_at = static_cast<std::int32_t>(w.position());
         w.channel_entry(1, break_at - 4 - 128).channel_entry(2, break_at - 3 - 128).brk().vor(kStation);
     },
     "108.00 108.10 "},
    {"the advance stops on the last channel whatever its entry",
     [](WorldBuilder& w) {
         w.vor_section(0, 2).channel_entry(2, -1).run_starts_here(0).vor(kStation).brk().vor(kStation).brk();
         w.vor(kStation);
     },
     "108.00 108.10 "},
    {"filler bytes change nothing",
     [](WorldBuilder& w) {
         w.vor_section(0, 3).run_starts_here(0).filler().vor(kStation).filler(2).brk().filler().run_starts_here(1);
         w.filler().vor(kStation);
     },
     "108.00 108.05 "},
    {"first channel above the last: nothing is read",
     [](WorldBuilder& w) { w.vor_section(5, 3).vor(kStation); }, ""},
    {"channels past the band are read past and have no stations",
     [](WorldBuilder& w) {
         // Channel 200 would be 118.00, but its entry is not taken although it matches. The
         // advance runs on to the last channel, 201, which lists as 118.05.
         w.vor_section(198, 201).run_starts_here(198).vor(kStation).brk().run_starts_here(199).vor(kStation).brk();
         w.run_starts_here(200).vor(kStation);
     },
     "117.90 117.95 118.05 "},
    {"a last channel of 65535 is passed like any other",
     [](WorldBuilder& w) {
         // 10800 + 5 x 65535 in 16 bits is 10795.
         w.vor_section(65535, 65535).run_starts_here(65535).vor(kStation).brk().vor(kStation);
     },
     "107.95 "},
    {"a table of all 65536 channels",
     [](WorldBuilder& w) { w.vor_section(0, 65535).run_starts_here(0).vor(kStation).brk().vor(kStation).brk().vor(kStation); },
     "108.00 107.95 "},
};

class ChannelAdvance : public ProgramTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(ChannelAdvance, ListsEachStationOnItsChannel) {
    WorldBuilder w;
    GetParam().build(w);
    const auto r = navlist({write(w)});
    EXPECT_EQ(frequencies(r.out), GetParam().expected);
    EXPECT_EQ(r.status, 0);
    // The closing form feed is there even in the case that lists no station, so the output is not
    // empty when back() is called.
    EXPECT_EQ(r.out.back(), '\f');
}

// Test names may hold only letters, digits and underscores, so the cases are numbered instead of
// using their descriptions.
INSTANTIATE_TEST_SUITE_P(Cases, ChannelAdvance, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
