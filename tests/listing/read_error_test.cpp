// A read that fails after the file was opened cuts a section short like the
// end of the file would: what was listed before it stands, one line on
// standard error says why, and the run ends in failure, not success.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "atislist/atis_lister.hpp"
#include "fixture/world_builder.hpp"
#include "listing/program.hpp"
#include "navlist/navaid_lister.hpp"
#include "support/failing_bytes.hpp"
#include "support/temp_files.hpp"

namespace {

using support::FailingBytes;

// Runs f with standard error sent to a temporary file and returns what it
// wrote there. The only place in this test that touches file descriptors.
template <class F>
std::string capture_stderr(F f) {
    const support::TempFile capture;
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    if (saved < 0 || dup2(fileno(capture.file()), fileno(stderr)) < 0) throw std::runtime_error("dup failed");
    f();
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    return capture.content();
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The program's frame without main: list, then finish the run, with the
// output in a temporary file and standard error captured.
RunResult run(listing::Program program, FailingBytes& source) {
    world::WorldFile file;
    if (!file.open(source, "failing.scx")) return {};
    const support::TempFile sink;
    RunResult r;
    {
        print::Output out(sink.file());
        r.err = capture_stderr([&] { r.status = listing::finish_run(program.name, file, out, program.list(file, out)); });
    }
    r.out = sink.content();
    return r;
}

const std::string kVorFrame =
    "\f\n\nfailing.scx VORs  Page: 1  \n\nID    City                     Lat    Lon    Elev   Freq    Crs   \n\n";
const std::string kVorLine = "    S,                       S,   0.0,   0.0,     0, 108.00\n";
const std::string kAtisFrame = "\f\n\nfailing.scx ATIS Page 1  \n\n";

std::string repeat(const std::string& line, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line;
    return s;
}

TEST(ReadError, EndsTheRunWithStatusOne) {
    const std::string read_error = std::string(": error reading failing.scx: ") + std::strerror(EIO) + "\n";

    // Bytes 0 to 999 can be read. The VOR records follow the header (128
    // bytes) and a one-channel table (5 bytes), 44 bytes each: 19 end by byte
    // 133 + 19 x 44 = 969, the 20th is cut inside its body and still listed
    // from the bytes its predecessor left. The section then ends at the
    // failed code read, the listing closes, and the run fails.
    fixture::WorldBuilder nav;
    nav.vor_section(0, 0).run_starts_here(0);
    for (int i = 0; i < 100; ++i) nav.vor({"S", "S", 0, 0, 0});
    FailingBytes nav_source{nav.bytes(), 1000};
    auto r = run({"navlist", "", "", navlist::list_navaids}, nav_source);
    EXPECT_EQ(r.out, kVorFrame + repeat(kVorLine, 20) + "\f");
    EXPECT_EQ(r.err, "navlist" + read_error);
    EXPECT_EQ(r.status, 1);

    // ATIS records of 1 + 15 + 5 = 21 bytes from byte 128: 41 end by byte
    // 128 + 41 x 21 = 989. The 42nd gets its code and 10 head bytes; its
    // frequency bytes are new, its length the one left behind (21), and its
    // tail reads nothing, so it lists with an empty text. The failed code
    // read then ends the ATIS section as an unknown code would (status 2),
    // and the read error turns that into 1.
    fixture::WorldBuilder atis;
    atis.atis_section();
    for (int i = 0; i < 100; ++i) atis.atis(0x20, 0x00, "text");
    atis.filler(2);
    FailingBytes atis_source{atis.bytes(), 1000};
    r = run({"atislist", "", "", atislist::list_atis}, atis_source);
    EXPECT_EQ(r.out, kAtisFrame + repeat("ATIS 120.00 text\n", 41) + "ATIS 120.00 \n");
    EXPECT_EQ(r.err, "atislist" + read_error);
    EXPECT_EQ(r.status, 1);

    // The same files read to the end list with status 0 and nothing on
    // standard error.
    FailingBytes whole_nav{nav.bytes(), 1u << 30};
    r = run({"navlist", "", "", navlist::list_navaids}, whole_nav);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    FailingBytes whole_atis{atis.bytes(), 1u << 30};
    r = run({"atislist", "", "", atislist::list_atis}, whole_atis);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST(ReadError, AFileThatFailsAtOnceCannotBeOpened) {
    FailingBytes source{std::vector<std::uint8_t>(500, 0), 0};
    world::WorldFile file;
    EXPECT_FALSE(file.open(source, "failing.scx"));
}

}  // namespace
