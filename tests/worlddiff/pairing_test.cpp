// The pairing rules, each on two small worlds and read back through the
// review in text: stations by identifier within 30 NM, nearest first;
// broadcasts by frequency, then text; placements by text; then the same
// offset; records inserted and removed before the others leave the pairs as
// they are. And the k-d tree's pairs against those of every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "pairing/nearest_pairs.hpp"
#include "pairing/pairing.hpp"
#include "sphere/sphere.hpp"
#include "support/diff_in_process.hpp"
#include "worlddiff/diff_worlds.hpp"

namespace {

using difftest::Broadcast;
using difftest::station;
using difftest::WorldDescription;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

// The lines of the review without their offsets and values: the mark, the
// kind and the name, and the names of the fields that changed.
std::vector<std::string> outline(const std::string& review) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(review)) {
        const std::size_t paren = line.find(" (offset ");
        if (paren == std::string::npos) {
            out.push_back(line);  // the summary
            continue;
        }
        std::string head = line.substr(0, paren);
        if (line[0] == '~') {
            // "name "A" -> "B"; latitude_deg 1 -> 2 (moved ...)": the names.
            std::string fields;
            std::size_t at = line.find("): ") + 3;
            while (at < line.size()) {
                const std::size_t space = line.find(' ', at);
                if (!fields.empty()) fields += ',';
                fields.append(line, at, space - at);
                const std::size_t next = line.find("; ", space);
                if (next == std::string::npos) break;
                at = next + 2;
            }
            head += " " + fields;
        }
        out.push_back(head);
    }
    return out;
}

class DiffPairing : public ::testing::Test {
protected:
    void SetUp() override { dir_ = support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    support::DiffResult diff(const WorldDescription& a, const WorldDescription& b) {
        const std::string old_path = dir_ + "/old.scx";
        const std::string new_path = dir_ + "/new.scx";
        difftest::build(a).write_to(old_path);
        difftest::build(b).write_to(new_path);
        return support::diff_in_process(old_path, new_path);
    }

    std::string dir_;
};

// The degrees of arc of a nautical mile on the Earth's sphere.
constexpr double kMile = 180.0 / (std::numbers::pi * sphere::kEarthRadiusNm);
// Where the first VOR record of a world of difftest::build starts: after
// the header and the channel table of one channel.
constexpr std::uint64_t kVorRecordAt = 128 + 5;

TEST_F(DiffPairing, StationsMoved29And31Miles) {
    WorldDescription a;
    a.vors = {station("VAA", "ALPHA", 40, 10), station("VBB", "BRAVO", 45, 10), station("VCC", "CHARLIE", 50, 10)};
    WorldDescription moved = a;
    moved.vors[0] = station("VAA", "ALPHA", 40 + 29 * kMile, 10);
    moved.vors[1] = station("VBB", "BRAVO", 45 + 31 * kMile, 10);
    // In place, the station 31 NM off still pairs by its offset.
    const support::DiffResult in_place = diff(a, moved);
    EXPECT_EQ(in_place.status, 1) << in_place.err;
    const std::vector<std::string> lines = lines_of(in_place.out);
    ASSERT_EQ(lines.size(), 3u) << in_place.out;
    EXPECT_TRUE(lines[0].starts_with("~ vor VAA (offset ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" (moved 29.0 NM)")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("~ vor VBB (offset ")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" (moved 31.0 NM)")) << lines[1];
    EXPECT_EQ(lines[2], "2 changed, 0 added, 0 removed, 1 unchanged");

    // With a station inserted before them every offset moves: 29 NM is
    // still the same station, 31 NM is another.
    WorldDescription shifted = moved;
    shifted.vors.insert(shifted.vors.begin(), station("VNN", "NEW", 0, 0));
    EXPECT_EQ(outline(diff(a, shifted).out),
              (std::vector<std::string>{"~ vor VAA latitude_deg", "- vor VBB", "+ vor VNN", "+ vor VBB",
                                        "1 changed, 2 added, 1 removed, 1 unchanged"}));
}

TEST_F(DiffPairing, InsertedAndRemovedRecordsLeaveThePairs) {
    WorldDescription a;
    a.vors = {station("VAA", "ALPHA", 10, 10), station("VBB", "BRAVO", 11, 11), station("VCC", "CHARLIE", 12, 12),
              station("VDD", "DELTA", 13, 13)};
    a.ndbs = {station("NAA", "ALPHA", 20, 20), station("NBB", "BRAVO", 21, 21)};
    a.placements = {"Welcome to Alpha", "Welcome to Bravo", "Welcome to Charlie"};
    a.broadcasts = {{0x20, 0x10, "ALPHA Information A"}, {0x21, 0x20, "BRAVO Information B"},
                    {0x22, 0x30, "CHARLIE Information C"}};
    WorldDescription b = a;
    b.vors.insert(b.vors.begin(), station("VXX", "INSERTED", 1, 1));
    b.vors.erase(b.vors.begin() + 2);  // VBB
    b.vors[2].name = "CHARLEY";      // VCC, two offsets on
    b.ndbs.insert(b.ndbs.begin(), station("NXX", "INSERTED", 2, 2));
    b.ndbs[2].elevation_m = 900;  // NBB
    b.placements.erase(b.placements.begin());
    b.placements.push_back("Welcome to Delta");
    b.broadcasts.insert(b.broadcasts.begin(), Broadcast{0x30, 0x00, "NEW Information N"});
    b.broadcasts[2].text = "BRAVO Information C";  // alone on its frequency
    EXPECT_EQ(outline(diff(a, b).out),
              (std::vector<std::string>{"- vor VBB", "~ vor VCC name", "~ ndb NBB elevation_m,elevation_ft",
                                        "- placement", "~ atis 121.20 text", "+ vor VXX", "+ ndb NXX",
                                        "+ placement", "+ atis 130.00", "3 changed, 4 added, 2 removed, 7 unchanged"}));
}

TEST_F(DiffPairing, DuplicateIdentifiersPairNearestFirst) {
    WorldDescription a;
    a.vors = {station("VAA", "NORTH", 50, 0), station("VAA", "SOUTH", -50, 0), station("VAA", "EAST", 0, 90),
              station("VBB", "TWIN", 5, 5), station("VBB", "TWIN", 5, 5)};
    WorldDescription b;
    // The same stations in another order; NORTH moved 10 NM, SOUTH renamed,
    // EAST moved 20 NM towards NORTH (still 2,990 NM off it), and one twin
    // gone.
    b.vors = {station("VAA", "EAST", 20 * kMile, 90), station("VBB", "TWIN", 5, 5),
              station("VAA", "SOUTHERN", -50, 0), station("VAA", "NORTH", 50 + 10 * kMile, 0)};
    EXPECT_EQ(outline(diff(a, b).out),
              (std::vector<std::string>{"~ vor VAA latitude_deg", "~ vor VAA name", "~ vor VAA latitude_deg",
                                        "- vor VBB", "3 changed, 0 added, 1 removed, 1 unchanged"}));
    const std::vector<std::string> lines = lines_of(diff(a, b).out);
    EXPECT_TRUE(lines[0].ends_with("(moved 10.0 NM)")) << lines[0];
    EXPECT_TRUE(lines[2].ends_with("(moved 20.0 NM)")) << lines[2];
    // The first twin pairs, the second, later in OLD's file, is removed.
    // after the channel table, four records of 44 bytes on
    EXPECT_NE(lines[3].find("(offset " + std::to_string(128 + 5 + 4 * 44) + ")"), std::string::npos) << lines[3];
}

TEST_F(DiffPairing, AVorAndAnNdbOfOneIdentifierPairOnlyWithTheirOwnKind) {
    // A VOR and an NDB of one airport share an ident; both move 27 NM, each
    // to within 3 NM of where the other was.
    WorldDescription a;
    a.vors = {station("XAA", "ALDER", 45, 5)};
    a.ndbs = {station("XAA", "ALDER", 45 + 30 * kMile, 5)};
    WorldDescription b;
    b.vors = {station("XAA", "ALDER", 45 + 27 * kMile, 5)};
    b.ndbs = {station("XAA", "ALDER", 45 + 3 * kMile, 5)};
    const support::DiffResult r = diff(a, b);
    EXPECT_EQ(outline(r.out), (std::vector<std::string>{"~ vor XAA latitude_deg", "~ ndb XAA latitude_deg",
                                                        "2 changed, 0 added, 0 removed, 0 unchanged"}));
    EXPECT_NE(r.out.find("(moved 27.0 NM)"), std::string::npos) << r.out;
}

TEST_F(DiffPairing, TwoOfOneIdentifierBothMovedPairByDistance) {
    // Two stations 40 NM apart, each moved 15 NM towards the other's old
    // place and swapped in the file: the nearest pairs are the stations'
    // own (15 NM), not the file's order, nor the other's (25 NM).
    WorldDescription a;
    a.vors = {station("VAA", "WEST", 0, 0), station("VAA", "EAST", 0, 40 * kMile)};
    WorldDescription b;
    b.vors = {station("VAA", "EAST", 0, 25 * kMile), station("VAA", "WEST", 0, 15 * kMile)};
    const std::vector<std::string> lines = lines_of(diff(a, b).out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("longitude_deg 0 -> 0.24983"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("(moved 15.0 NM)")) << lines[0];
    EXPECT_NE(lines[1].find("longitude_deg 0.66621"), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("(moved 15.0 NM)")) << lines[1];
}

TEST_F(DiffPairing, BroadcastsByFrequencyThenText) {
    WorldDescription a;
    a.broadcasts = {{0x20, 0x00, "ONE"}, {0x20, 0x00, "TWO"}, {0x20, 0x00, "THREE"}, {0x25, 0x50, "TUNED"}};
    WorldDescription b;
    // 120.00 keeps TWO and ONE (in another order) and has FOUR for THREE;
    // TUNED is retuned in place.
    b.broadcasts = {{0x20, 0x00, "TWO"}, {0x20, 0x00, "ONE"}, {0x20, 0x00, "FOUR!"}, {0x25, 0x75, "TUNED"}};
    EXPECT_EQ(outline(diff(a, b).out),
              (std::vector<std::string>{"~ atis 120.00 text", "~ atis 125.50 frequency_khz",
                                        "2 changed, 0 added, 0 removed, 2 unchanged"}));
    // Retuned and shifted by a record inserted before it: another broadcast.
    WorldDescription c = b;
    c.broadcasts.insert(c.broadcasts.begin(), Broadcast{0x19, 0x00, "INSERTED"});
    EXPECT_EQ(outline(diff(a, c).out),
              (std::vector<std::string>{"~ atis 120.00 text", "- atis 125.50", "+ atis 119.00", "+ atis 125.75",
                                        "1 changed, 2 added, 1 removed, 2 unchanged"}));
}

TEST_F(DiffPairing, BroadcastsLeftOverOnAFrequencyPairInFileOrder) {
    // Both broadcasts of 120.00 retexted: the first with the first, though
    // their texts sort the other way round on each side.
    WorldDescription a;
    a.broadcasts = {{0x20, 0x00, "ZULU INFORMATION"}, {0x20, 0x00, "ALPHA INFORMATION"}};
    WorldDescription b;
    b.broadcasts = {{0x20, 0x00, "BRAVO INFORMATION"}, {0x20, 0x00, "YANKEE INFORMATION"}};
    const std::vector<std::string> lines = lines_of(diff(a, b).out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"ZULU INFORMATION\" -> \"BRAVO INFORMATION\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"ALPHA INFORMATION\" -> \"YANKEE INFORMATION\""), std::string::npos) << lines[1];
}

TEST_F(DiffPairing, PlacementsByTextThenFileOrder) {
    WorldDescription a;
    a.placements = {"SAME", "SAME", "Edited in place", "OTHER"};
    WorldDescription b;
    b.placements = {"SAME", "SAME", "Edited in placE", "OTHER", "SAME"};
    EXPECT_EQ(outline(diff(a, b).out),
              (std::vector<std::string>{"~ placement text", "+ placement", "1 changed, 1 added, 0 removed, 3 unchanged"}));
}

TEST_F(DiffPairing, ARecordRenamedInPlacePairsByOffset) {
    WorldDescription a;
    a.vors = {station("VAA", "ALPHA", 10, 10), station("VBB", "BRAVO", 20, 20)};
    a.ndbs = {station("NAA", "ALPHA", 10, 10)};
    WorldDescription b = a;
    b.vors[1].identifier = "VZZ";
    b.vors[1].latitude = fixture::latitude_value(-60);  // and far away
    EXPECT_EQ(outline(diff(a, b).out),
              (std::vector<std::string>{"~ vor VBB ident,latitude_deg", "1 changed, 0 added, 0 removed, 2 unchanged"}));
}

TEST_F(DiffPairing, RecordsOfTwoKindsAtOneOffsetAreNoPair) {
    // OLD's VOR record and NEW's placement text start at one offset (the
    // filler puts the text there): the same-offset step pairs records of one
    // kind only.
    WorldDescription a;
    a.vors = {station("VAA", "ALPHA", 10, 10)};
    const std::string old_path = dir_ + "/old.scx";
    const std::string new_path = dir_ + "/new.scx";
    difftest::build(a).write_to(old_path);
    fixture::WorldBuilder b;
    b.filler(kVorRecordAt - b.position());
    b.placement_section();
    b.placement("Welcome to Alpha");
    b.filler(2);
    b.write_to(new_path);
    const support::DiffResult r = support::diff_in_process(old_path, new_path);
    EXPECT_EQ(outline(r.out), (std::vector<std::string>{"- vor VAA", "+ placement", "0 changed, 1 added, 1 removed, 0 unchanged"}))
        << r.out << r.err;
    EXPECT_NE(r.out.find("(offset " + std::to_string(kVorRecordAt) + ")"), std::string::npos) << r.out;
}

// The k-d tree takes the same pairs as the look at every pair, on groups
// with stations on one spot, ties in distance, and stations past the limit.
TEST(NearestPairs, TreeAgreesWithEveryPair) {
    std::mt19937 random(7);
    const double limit = sphere::chord_of(worlddiff::kPairingMiles) * sphere::chord_of(worlddiff::kPairingMiles);
    int pairs_seen = 0;
    for (int round = 0; round < 40; ++round) {
        const int olds = 30 + static_cast<int>(random() % 50);
        const int news = 30 + static_cast<int>(random() % 50);
        // A grid of spots a few miles apart, so that distances tie and
        // several stations share a spot.
        const auto place = [&](std::uint32_t index) {
            const double lat = 45 + static_cast<int>(random() % 12) * 5 * kMile;
            const double lon = 7 + static_cast<int>(random() % 12) * 5 * kMile;
            return worlddiff::PlacedStation{sphere::unit_vector(lat, lon), index};
        };
        std::vector<worlddiff::PlacedStation> a;
        std::vector<worlddiff::PlacedStation> b;
        for (int i = 0; i < olds; ++i) a.push_back(place(static_cast<std::uint32_t>(3 * i)));
        for (int i = 0; i < news; ++i) b.push_back(place(static_cast<std::uint32_t>(2 * i + 1)));
        ASSERT_GT(a.size() * b.size(), 1024u);  // the tree, not the fallback
        const auto by_tree = worlddiff::pair_nearest(a, b, limit);
        const auto by_every = worlddiff::pair_nearest_by_every_pair(a, b, limit);
        EXPECT_EQ(by_tree, by_every) << "round " << round;
        pairs_seen += static_cast<int>(by_every.size());
    }
    EXPECT_GT(pairs_seen, 1000);
}

}  // namespace
