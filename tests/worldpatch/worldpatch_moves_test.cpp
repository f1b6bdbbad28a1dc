// A position's change line says how far the station moved, and moves
// farther than 30 NM (beyond which worlddiff no longer pairs a station with
// itself) are counted in one warning after the lines: a latitude typed with
// the wrong sign moves its station across the equator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>

#include "support/export_in_process.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

class PatchMoves : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = support::make_temp_dir();
        world_ = dir_ + "/WORLD3.SCX";
        std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/WORLD3.SCX", world_);
        const support::ExportResult exported = support::export_in_process("csv", {world_});
        ASSERT_EQ(exported.status, 0);
        export_ = exported.out;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void replace(const std::string& from, const std::string& to) {
        const std::size_t at = export_.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        export_.replace(at, from.size(), to);
    }

    std::string dir_;
    std::string world_;
    std::string export_;
};

// Along a meridian, on the sphere of 3440.065 NM, to a tenth of a mile.
std::string meridian_nm(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", degrees * std::numbers::pi / 180.0 * 3440.065);
    return text;
}

TEST_F(PatchMoves, ASignFlipIsToldWithItsDistanceAndWarnedOf) {
    // BRENTHAVEN's latitude with its sign flipped: 2 x 5.149 degrees south;
    // CALDERFORD's name changed, which moves nothing.
    replace("BRENTHAVEN,5.14941006829834,", "BRENTHAVEN,-5.14941006829834,");
    replace(",CALDERFORD,", ",CALDERFORDE,");
    worldpatch::PatchOptions options;
    options.world = world_;
    options.edits = dir_ + "/edits.csv";
    options.output = dir_ + "/out.scx";
    const support::PatchResult r = support::patch_in_process(options, export_);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string distance = meridian_nm(2 * 5.14941006829834);
    ASSERT_EQ(distance, "618.3");
    EXPECT_NE(r.out.find("406 vor latitude_deg: 5.14941006829834 -> -5.14941006829834 (moved 618.3 NM)\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" name: \"CALDERFORD\" -> \"CALDERFORDE\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "worldpatch: warning: 1 station moved farther than 30 NM: check the signs and digits of its "
                     "position\n");
}

// A move within 30 NM is told on its line and not warned of; a position
// whose two fields change gives one distance, on the second line;
// thousands are grouped.
TEST_F(PatchMoves, OnlyMovesBeyondThirtyMilesAreWarnedOf) {
    // ALDERMOOR a tenth of a degree north; BRENTHAVEN 20 degrees along its
    // meridian; the VOR CALDERFORD moved in latitude and longitude.
    replace("ALDERMOOR,-15.390856164962768,", "ALDERMOOR,-15.290856164962768,");
    replace("BRENTHAVEN,5.14941006829834,", "BRENTHAVEN,25.14941006829834,");
    replace("CALDERFORD,60.69746898876571,-151.27118110656738,", "CALDERFORD,60.7,-151.2,");
    worldpatch::PatchOptions options;
    options.world = world_;
    options.edits = dir_ + "/edits.csv";
    options.dry_run = true;
    const support::PatchResult r = support::patch_in_process(options, export_);
    EXPECT_EQ(r.status, 0) << r.err;
    // As stored, each latitude moved to the nearest coordinate.
    const double north = -15.290847526348115 - -15.390856164962768;
    const double south = 25.149410091156007 - 5.14941006829834;
    EXPECT_NE(r.out.find("353 vor latitude_deg: -15.390856164962768 -> -15.290847526348115 (moved " +
                         meridian_nm(north) + " NM)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(meridian_nm(south), "1200.8");
    EXPECT_NE(r.out.find("406 vor latitude_deg: 5.14941006829834 -> 25.149410091156007 (moved 1200.8 NM)\n"),
              std::string::npos)
        << r.out;
    const std::size_t latitude = r.out.find("451 vor latitude_deg: 60.69746898876571 -> ");
    ASSERT_NE(latitude, std::string::npos) << r.out;
    const std::string line = r.out.substr(latitude, r.out.find('\n', latitude) - latitude);
    EXPECT_EQ(line.find("moved"), std::string::npos) << line;
    // 0.07 degrees of longitude at 60.7 degrees north, about 2.1 NM.
    EXPECT_NE(r.out.find("\n451 vor longitude_deg: -151.27118110656738 -> -151.2", latitude), std::string::npos);
    EXPECT_NE(r.out.find(" (moved 2.1 NM)\n", latitude), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "worldpatch: warning: 1 station moved farther than 30 NM: check the signs and digits of its "
                     "position\n");
}

}  // namespace
