// A read that fails after the file was opened cuts a section short like the
// end of the file would; the run must still end in failure, not success.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "atislist/atis_lister.hpp"
#include "fixture/world_builder.hpp"
#include "navlist/navaid_lister.hpp"
#include "world/program.hpp"

namespace {

// A stream over bytes whose reads fail with EIO once they pass a limit.
struct FailingBytes {
    std::vector<std::uint8_t> bytes;
    std::size_t fail_from = 0;
    std::size_t at = 0;
};

std::FILE* open_failing(FailingBytes& source) {
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buf, std::size_t size) -> ssize_t {
        auto* s = static_cast<FailingBytes*>(cookie);
        if (s->at >= s->fail_from) {
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min({size, s->fail_from - s->at, s->bytes.size() - std::min(s->at, s->bytes.size())});
        std::memcpy(buf, s->bytes.data() + s->at, n);
        s->at += n;
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
        auto* s = static_cast<FailingBytes*>(cookie);
        if (whence != SEEK_SET) return -1;
        s->at = static_cast<std::size_t>(*offset);
        return 0;
    };
    return fopencookie(&source, "rb", io);
}

int run(world::Program program, FailingBytes& source) {
    world::WorldFile file;
    if (!file.open(open_failing(source), "failing.scx")) return -1;
    std::FILE* sink = std::tmpfile();
    world::Output out(sink);
    const int status = world::finish_run(program.name, file, out, program.list(file, out));
    std::fclose(sink);
    return status;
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
    EXPECT_FALSE(file.open(open_failing(source), "failing.scx"));
}

}  // namespace
