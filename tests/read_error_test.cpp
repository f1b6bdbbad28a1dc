// A read that fails after the file was opened cuts a section short like the
// end of the file would; the run must still end in failure, not success.
#include <gtest/gtest.h>

#include <vector>

#include "atislist/atis_lister.hpp"
#include "fixture/world_builder.hpp"
#include "navlist/navaid_lister.hpp"
#include "support/failing_bytes.hpp"
#include "support/temp_files.hpp"
#include "world/program.hpp"

namespace {

using support::FailingBytes;

int run(world::Program program, FailingBytes& source) {
    world::WorldFile file;
    if (!file.open(source, "failing.scx")) return -1;
    const support::TempFile sink;
    world::Output out(sink.file());
    return world::finish_run(program.name, file, out, program.list(file, out));
}

TEST(ReadError, EndsTheRunWithStatusOne) {
    fixture::WorldBuilder nav;
    nav.vor_section(0, 0).run_starts_here(0);
    for (int i = 0; i < 100; ++i) nav.vor({"S", "S", 0, 0, 0});
    FailingBytes nav_source{nav.bytes(), 1000};
    EXPECT_EQ(run({"navlist", "", "", navlist::list_navaids}, nav_source), 1);

    fixture::WorldBuilder atis;
    atis.atis_section();
    for (int i = 0; i < 100; ++i) atis.atis(0x20, 0x00, "text");
    atis.filler(2);
    FailingBytes atis_source{atis.bytes(), 1000};
    EXPECT_EQ(run({"atislist", "", "", atislist::list_atis}, atis_source), 1);

    // The same files read to the end list with status 0.
    FailingBytes whole_nav{nav.bytes(), 1u << 30};
    EXPECT_EQ(run({"navlist", "", "", navlist::list_navaids}, whole_nav), 0);
    FailingBytes whole_atis{atis.bytes(), 1u << 30};
    EXPECT_EQ(run({"atislist", "", "", atislist::list_atis}, whole_atis), 0);
}

TEST(ReadError, AFileThatFailsAtOnceCannotBeOpened) {
    FailingBytes source{std::vector<std::uint8_t>(500, 0), 0};
    world::WorldFile file;
    EXPECT_FALSE(file.open(source, "failing.scx"));
}

}  // namespace
