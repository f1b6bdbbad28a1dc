// One export of two worlds (worldexport WORLD3.SCX WORLD4.SCX) goes back
// into each: the rows that name the other world are left out and counted in
// one line, so that each world takes its own rows alone. When no row names
// the world patched, every row is checked by its digest, and a refusal of a
// row says which world the row names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "planner/patch_world.hpp"
#include "print/output.hpp"
#include "support/export_in_process.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

class PatchWorlds : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = support::make_temp_dir();
        for (const char* name : {"WORLD3.SCX", "WORLD4.SCX"}) {
            std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, dir_ + "/" + name);
        }
        const support::ExportResult exported =
            support::export_in_process("csv", {dir_ + "/WORLD3.SCX", dir_ + "/WORLD4.SCX"});
        EXPECT_EQ(exported.status, 0);
        edits_ = exported.out;
        // One station renamed in WORLD3.SCX, one text changed in WORLD4.SCX.
        rename("ALDERMOOR,", "ALDERMORE,");
        rename("Fuel and maintenance, BRENTHAVEN", "Fuel and repairs, BRENTHAVEN");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void rename(const std::string& from, const std::string& to) {
        const std::size_t at = edits_.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        edits_.replace(at, from.size(), to);
    }
    // The rows of a world, by the path the export wrote in the file column.
    std::size_t rows_of(const std::string& name) const {
        std::size_t rows = 0;
        const std::string head = "\n" + dir_ + "/" + name + ",";
        for (std::size_t at = edits_.find(head); at != std::string::npos; at = edits_.find(head, at + 1)) ++rows;
        return rows;
    }

    std::string dir_;
    std::string edits_;
};

// The offsets of the bytes in which two files of one size differ.
std::vector<std::size_t> bytes_apart(const std::string& a, const std::string& b) {
    std::vector<std::size_t> apart;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) apart.push_back(i);
    }
    return apart;
}

TEST_F(PatchWorlds, AJointExportGoesBackIntoEachOfItsWorlds) {
    struct Case {
        const char* world;
        const char* other;
        std::uint64_t record;  // the offset of the one record that changes
        std::string change;
    };
    const std::vector<Case> cases = {
        {"WORLD3.SCX", "WORLD4.SCX", 353, "353 vor name: \"ALDERMOOR\" -> \"ALDERMORE\"\n"},
        {"WORLD4.SCX", "WORLD3.SCX", 237,
         "237 placement text: \"Fuel and maintenance, BRENTHAVEN\" -> \"Fuel and repairs, BRENTHAVEN\"\n"},
    };
    for (const Case& c : cases) {
        // From a file and from standard input alike.
        for (const std::string& edits : {dir_ + "/both.csv", std::string("-")}) {
            SCOPED_TRACE(std::string(c.world) + " " + edits);
            worldpatch::PatchOptions options;
            options.world = dir_ + "/" + c.world;
            options.edits = edits;
            options.output = dir_ + "/out.scx";
            const support::PatchResult r = support::patch_in_process(options, edits_);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, c.change);
            const std::size_t others = rows_of(c.other);
            ASSERT_GT(others, 0u);
            EXPECT_EQ(r.err, "worldpatch: " + std::to_string(others) + " rows of " + c.other +
                                 " left out: they name another world\n");
            // Only the bytes of the record named change.
            const std::vector<std::size_t> apart =
                bytes_apart(support::read_file(options.world), support::read_file(*options.output));
            ASSERT_FALSE(apart.empty());
            EXPECT_GE(apart.front(), c.record);
            EXPECT_LT(apart.back(), c.record + 64);
        }
    }
}

// An edits file larger than the caller holds is read once against every
// record, and again for the rows of other worlds only when no row names the
// world patched; held, it is read again from memory. Either way the same
// rows are left out, or refused.
TEST_F(PatchWorlds, EditsReadOnceOrHeldTakeTheSameRows) {
    const std::string world_bytes = support::read_file(dir_ + "/WORLD3.SCX");
    const std::size_t others = rows_of("WORLD4.SCX");
    for (const char* name : {"WORLD3.SCX", "COPY.SCX"}) {
        const bool named = std::string(name) == "WORLD3.SCX";
        const std::string path = dir_ + "/" + name;
        for (const std::size_t held : {std::size_t{0}, edits_.size()}) {
            SCOPED_TRACE(path + " held " + std::to_string(held));
            std::vector<std::uint8_t> bytes(world_bytes.begin(), world_bytes.end());
            worldpatch::EditsInput input(edits_);
            int readings = 0;
            const worldpatch::ReadEditsAgain again = [&](const std::function<void(worldpatch::EditsInput&)>& read) {
                ++readings;
                worldpatch::EditsInput from_start(edits_);
                read(from_start);
                return 0;
            };
            const support::TempFile sink;
            print::Output out(sink.file());
            const worldpatch::PatchResult result =
                worldpatch::patch_world(bytes, path.c_str(), input, held, out, sink.file(), false, again);
            EXPECT_EQ(readings, !named && held == 0 ? 1 : 0);
            if (named) {
                EXPECT_EQ(result.refusal_count, 0u);
                EXPECT_EQ(result.changes.size(), 1u);
                EXPECT_EQ(result.rows_left_out, others);
                EXPECT_EQ(result.left_out, std::to_string(others) + " rows of WORLD4.SCX");
            } else {
                EXPECT_EQ(result.rows_left_out, 0u);
                EXPECT_EQ(result.refusal_count, others);
                for (const worldpatch::EditsRefusal& refusal : result.refusals) {
                    EXPECT_NE(refusal.reason.find("; the row names WORLD4.SCX, not COPY.SCX)"), std::string::npos)
                        << refusal.reason;
                }
            }
        }
    }
}

// A copy of WORLD3.SCX under another name: no row names it, so every row is
// checked by its digest. WORLD3.SCX's rows are its records', and taken with
// the warning; WORLD4.SCX's name records this world does not hold, and each
// refusal says which world the row names.
TEST_F(PatchWorlds, WithNoRowOfTheWorldEachRowIsCheckedAndARefusalNamesItsWorld) {
    const std::string copy = dir_ + "/COPY.SCX";
    std::filesystem::copy_file(dir_ + "/WORLD3.SCX", copy);
    worldpatch::PatchOptions options;
    options.world = copy;
    options.edits = dir_ + "/both.csv";
    options.dry_run = true;
    const support::PatchResult r = support::patch_in_process(options, edits_);
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("(no record of that kind at that offset; the row names WORLD4.SCX, not COPY.SCX)\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("names WORLD3.SCX"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("left out"), std::string::npos) << r.err;

    // WORLD3.SCX's rows alone: taken by their digests, with the warning.
    std::string own;
    const std::string head = dir_ + "/WORLD3.SCX,";
    for (std::size_t at = 0, end; at < edits_.size(); at = end + 1) {
        end = edits_.find('\n', at);
        const std::string line = edits_.substr(at, end - at + 1);
        if (at == 0 || line.rfind(head, 0) == 0) own += line;
    }
    const support::PatchResult taken = support::patch_in_process(options, own);
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(taken.out, "353 vor name: \"ALDERMOOR\" -> \"ALDERMORE\"\n");
    EXPECT_EQ(taken.err, "worldpatch: " + options.edits + ": warning: " + std::to_string(rows_of("WORLD3.SCX")) +
                             " rows are from WORLD3.SCX, not COPY.SCX; their digests match its records\n");
}

}  // namespace
