// worldcheck and worlddiff measure on one sphere: a station moved so far
// in worlddiff's review is that far from where it was in worldcheck's
// findings, to the tenth of a mile both print. The moves are long, where
// a sphere of 60 NM to the degree (3437.747 NM) and one of 3440.065 NM
// part by more than a mile, along a meridian, along the equator across
// the 180th meridian, and slantwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_test.hpp"
#include "worlddiff/diff_worlds.hpp"

namespace {

struct Move {
    double lat_from, lon_from, lat_to, lon_to;
    std::string miles;  // as both programs print them; empty: only that they agree
};

const std::vector<Move> kMoves{
    {10, 5, 40, 5, "1801.2"},
    {0, 165, 0, -165, "1801.2"},
    {-20, 30, 15.5, 61.25, ""},
};

// The text between before and after in text, or "" when either is not there.
std::string between(const std::string& text, const std::string& before, const std::string& after) {
    const std::size_t at = text.find(before);
    if (at == std::string::npos) return "";
    const std::size_t from = at + before.size();
    const std::size_t end = text.find(after, from);
    return end == std::string::npos ? "" : text.substr(from, end - from);
}

class OneSphere : public support::ProgramTest {};

TEST_F(OneSphere, AMoveReadsTheSameInWorlddiffAndWorldcheck) {
    for (const Move& move : kMoves) {
        SCOPED_TRACE(std::to_string(move.lat_from) + "," + std::to_string(move.lon_from));
        difftest::WorldDescription old_world;
        old_world.vors = {difftest::station("VAA", "ALDER", move.lat_from, move.lon_from)};
        difftest::WorldDescription new_world;
        new_world.vors = {difftest::station("VAA", "ALDER", move.lat_to, move.lon_to)};
        const std::string old_path = write(difftest::build(old_world), "old.scx");
        const std::string new_path = write(difftest::build(new_world), "new.scx");
        // worlddiff and worldcheck write the same bytes on every platform.
        support::RunOptions binary;
        binary.binary_stdout = true;
        const support::RunResult review = support::run_program(WORLDDIFF_EXE, {old_path, new_path}, binary);
        ASSERT_EQ(review.status, 1) << review.err;
        const std::string in_review = between(review.out, "(moved ", " NM)");

        // The station where it was and where it is, as two of one
        // identifier in one world.
        difftest::WorldDescription both;
        both.vors = {difftest::station("VAA", "ALDER", move.lat_from, move.lon_from),
                     difftest::station("VAA", "BRENT", move.lat_to, move.lon_to)};
        const std::string both_path = write(difftest::build(both), "both.scx");
        const support::RunResult findings = support::run_program(
            WORLDCHECK_EXE, {"--only", "vor-duplicate-ident", "--vor-ident-range", "5000", both_path}, binary);
        const std::string in_findings = between(findings.out, ") are ", " NM apart");

        EXPECT_FALSE(in_review.empty()) << review.out;
        EXPECT_EQ(in_review, in_findings) << review.out << findings.out;
        if (!move.miles.empty()) {
            EXPECT_EQ(in_review, move.miles);
        }
    }
}

}  // namespace
