// The records a patch changes are read again from the world's file, to tell
// their values as they were: a file changed on the disk between the two
// reads, by the same number of bytes or cut short, must refuse the patch
// rather than tell a record otherwise than the patch found it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planner/original_bytes.hpp"
#include "planner/patch_world.hpp"
#include "print/output.hpp"
#include "support/export_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct ChangeOnDisk {
    std::string name;
    // The world's bytes as the second read finds them, from those of the
    // first and the offset of the name the edit changes.
    std::function<std::string(std::string, std::size_t)> changed;
    bool refused;
};

TEST(PatchOriginal, AWorldChangedOnTheDiskBetweenTheTwoReadsIsRefused) {
    const std::string dir = support::make_temp_dir();
    const std::string path = dir + "/WORLD3.SCX";
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/WORLD3.SCX", path);
    const std::string world = support::read_file(path);
    const support::ExportResult exported = support::export_in_process("csv", {path});
    ASSERT_EQ(exported.status, 0);
    std::string edits = exported.out;
    const std::size_t row = edits.find("ALDERMOOR,");
    ASSERT_NE(row, std::string::npos);
    edits.replace(row, 9, "ALDERMORE");
    // The name's bytes, the first after the record's offset (the row's third
    // column).
    const std::size_t line = edits.rfind('\n', row) + 1;
    const std::size_t offset_at = edits.find(',', edits.find(',', line) + 1) + 1;
    const std::size_t record = std::stoul(edits.substr(offset_at, edits.find(',', offset_at) - offset_at));
    const std::size_t name = world.find("ALDERMOOR", record);
    ASSERT_LT(name - record, 64u);

    const std::vector<ChangeOnDisk> cases = {
        {"as it was", [](std::string w, std::size_t) { return w; }, false},
        {"the name's bytes, the size kept", [](std::string w, std::size_t at) { return w.replace(at, 9, "ALDERMOUR"); },
         true},
        {"another byte of its block, the size kept",
         [](std::string w, std::size_t at) {
             w[at > 200 ? at - 200 : at + 200] ^= 0x01;
             return w;
         },
         true},
        {"cut short inside the record", [](std::string w, std::size_t at) { return w.substr(0, at + 2); }, true},
    };
    for (const ChangeOnDisk& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path, world);
        std::vector<std::uint8_t> bytes(world.begin(), world.end());
        std::unique_ptr<worldpatch::OriginalBytes> original = worldpatch::file_of(path.c_str(), bytes.size());
        ASSERT_NE(original, nullptr);
        write_file(path, c.changed(world, name));
        worldpatch::EditsInput input(edits);
        const support::TempFile sink;
        print::Output out(sink.file());
        const worldpatch::PatchResult result = worldpatch::patch_world(bytes, path.c_str(), input, edits.size(), out,
                                                                       sink.file(), false, {}, std::move(original));
        if (!c.refused) {
            EXPECT_EQ(result.refusal_count, 0u);
            EXPECT_EQ(result.changes.size(), 1u);
            continue;
        }
        ASSERT_EQ(result.refusal_count, 1u);
        EXPECT_NE(result.refusals[0].reason.find(": the world's file changed on the disk while it was being patched"),
                  std::string::npos)
            << result.refusals[0].reason;
        EXPECT_TRUE(result.changes.empty());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
