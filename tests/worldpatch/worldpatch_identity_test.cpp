// The export fed back unedited changes nothing: for the checked-in example
// worlds and for generated worlds (seeded, many with random bytes changed
// and cut short, so that names hold bytes above 0x7F, trailing blanks and
// control characters, BCD digits are not digits and sections end in damage),
// the CSV and the JSON Lines export of each, given to worldpatch, write a
// file identical to the world byte for byte, with no change told, and the
// status the export gave (0, or 3 for damage).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/sample_worlds.hpp"
#include "fixture/world_builder.hpp"
#include "support/export_in_process.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

class PatchIdentity : public ::testing::Test {
protected:
    void SetUp() override { dir_ = support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Exports the world in both forms and patches it with each; returns
    // how many records the CSV export held.
    std::size_t check_identity(const std::string& world) {
        std::size_t records = 0;
        for (const std::string format : {"csv", "jsonl"}) {
            SCOPED_TRACE(world + " as " + format);
            const support::ExportResult exported = support::export_in_process(format, {world});
            EXPECT_TRUE(exported.status == 0 || exported.status == 3) << exported.err;
            worldpatch::PatchOptions options;
            options.world = world;
            options.edits = dir_ + "/edits." + format;
            options.output = dir_ + "/patched.scx";
            std::filesystem::remove(*options.output);
            const support::PatchResult patched = support::patch_in_process(options, exported.out);
            EXPECT_EQ(patched.status, exported.status) << patched.err;
            EXPECT_EQ(patched.out, "");
            // Damage is told in the export's words, under worldpatch's name.
            std::string damage = exported.err;
            for (std::size_t at = 0; (at = damage.find("worldexport: ", at)) != std::string::npos;) {
                damage.replace(at, 13, "worldpatch: ");
            }
            EXPECT_EQ(patched.err, damage);
            // Compared whole; a mismatch names the first byte that differs.
            const std::string got = support::read_file(*options.output);
            const std::string want = support::read_file(world);
            const auto differ = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
            EXPECT_TRUE(got == want) << "sizes " << got.size() << " and " << want.size() << ", first difference at byte "
                                     << (differ.first - got.begin());
            if (format == "csv") records = static_cast<std::size_t>(std::count(exported.out.begin(), exported.out.end(), '\n')) - 1;
        }
        return records;
    }

    std::string dir_;
};

TEST_F(PatchIdentity, TheExampleWorlds) {
    const std::string examples = EXAMPLES_DIR;
    EXPECT_GT(check_identity(examples + "/WORLD3.SCX"), 100u);
    EXPECT_GT(check_identity(examples + "/WORLD4.SCX"), 20u);
}

// A small deterministic generator of the test's own.
std::uint32_t next(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

TEST_F(PatchIdentity, GeneratedWorldsWithRandomBytesChanged) {
    std::size_t records = 0;
    int damaged = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const bool navaids = seed % 2 == 1;
        const std::size_t size = 4000 + 1000 * (seed % 7);
        fixture::WorldBuilder w = navaids ? fixture::large_navaid_world(size, seed) : fixture::large_atis_world(size, seed);
        std::vector<std::uint8_t> bytes = w.bytes();
        std::uint32_t state = seed * 2654435761u + 7;
        // A quarter of the worlds as made; the others with bytes changed
        // past the header, and every fifth also cut short.
        const std::uint32_t changes = seed % 4 == 0 ? 0 : 1 + next(state) % 60;
        for (std::uint32_t i = 0; i < changes; ++i) {
            const std::size_t at = 128 + next(state) % (bytes.size() - 128);
            bytes[at] = static_cast<std::uint8_t>(next(state));
        }
        if (seed % 5 == 0) bytes.resize(bytes.size() - next(state) % (bytes.size() / 3));
        const std::string path = dir_ + "/generated-" + std::to_string(seed) + ".scx";
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        if (support::export_in_process("csv", {path}).status == 3) ++damaged;
        records += check_identity(path);
    }
    // The set holds both kinds of world, whole and damaged.
    EXPECT_GT(records, 1000u);
    EXPECT_GT(damaged, 5);
    EXPECT_LT(damaged, 40);
}

}  // namespace
