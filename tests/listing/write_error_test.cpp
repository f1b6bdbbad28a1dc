// Once the output can no longer be written there is no point in reading on:
// a listing of a large file to a full disk must end at the first failed
// write, not after the whole file was read. Checked by how far the input
// was read when the lister returned.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "atislist/atis_lister.hpp"
#include "fixture/sample_worlds.hpp"
#include "navlist/navaid_lister.hpp"
#include "print/output.hpp"
#include "world/world_file.hpp"

namespace {

struct Stopped {
    int status;
    std::uint64_t read_up_to;
    std::uint64_t file_size;
};

template <class Lister>
Stopped list_to_unwritable_output(const fixture::WorldBuilder& world, const std::string& name, Lister list) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    world.write_to(path);
    // A stream opened for reading only: every write to it fails, on every
    // platform, as a full disk or a closed pipe would.
    std::FILE* sink = std::fopen(path.c_str(), "rb");
    Stopped result{-1, 0, world.bytes().size()};
    {
        world::WorldFile file;
        if (sink != nullptr && file.open(path.c_str())) {
            print::Output out(sink);
            result.status = list(file, out);
            EXPECT_TRUE(out.failed());
            result.read_up_to = file.stream().tell();
        }
    }
    if (sink != nullptr) std::fclose(sink);
    std::filesystem::remove(path);
    return result;
}

TEST(WriteError, StopsTheListingAtTheFirstFailedWrite) {
    constexpr std::size_t kSize = 8'000'000;
    const Stopped nav = list_to_unwritable_output(fixture::large_navaid_world(kSize), "stop_nav.scx",
                                                  navlist::list_navaids);
    EXPECT_EQ(nav.status, 1);
    // The output buffer holds 64 KiB, a few hundred lines: the first failed
    // write comes long before the end of an 8 MB file.
    EXPECT_LT(nav.read_up_to, nav.file_size / 20) << "read " << nav.read_up_to << " of " << nav.file_size;

    const Stopped atis = list_to_unwritable_output(fixture::large_atis_world(kSize), "stop_atis.scx",
                                                   atislist::list_atis);
    EXPECT_EQ(atis.status, 1);
    EXPECT_LT(atis.read_up_to, atis.file_size / 20) << "read " << atis.read_up_to << " of " << atis.file_size;
}

}  // namespace
