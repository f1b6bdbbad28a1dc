// worldexport reads each input once, so that what cannot be read twice (a
// pipe, a FIFO, standard input as "-") gives what the file gives, byte for
// byte, in every format; and what cannot be read as asked (a pipe asked to
// go back) is a read error, never a quiet empty map.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "fixture/sample_worlds.hpp"
#include "fixture/world_builder.hpp"
#include "support/export_rows.hpp"
#include "support/program_test.hpp"
#include "support/spawn.hpp"
#include "support/svg_document.hpp"

namespace {

using fixture::WorldBuilder;

class WorldexportInput : public support::ProgramTest {
protected:
    // worldexport with standard input read from a file (a regular file, or
    // a FIFO that another thread writes).
    support::RunResult from_stdin(const std::vector<std::string>& args, const std::string& stdin_path) const {
        support::RunOptions options;
        options.stdin_path = stdin_path;
        return worldexport(args, options);
    }

#ifndef _WIN32
    // `cat PATH | worldexport ARGS...`: standard input is a pipe.
    support::RunResult through_pipe(const std::string& path, const std::vector<std::string>& args) const {
        support::SpawnRequest request;
        request.argv = {"sh", "-c", "cat \"$0\" | \"$@\"", path};
        for (const std::string& word : support::program_command(WORLDEXPORT_EXE)) request.argv.push_back(word);
        request.argv.insert(request.argv.end(), args.begin(), args.end());
        request.cwd = dir_;
        request.stdout_path = dir_ + "/pipe.out";
        request.stderr_path = dir_ + "/pipe.err";
        support::RunResult r;
        r.status = support::spawn_and_wait(request);
        r.out = r.out_bytes = support::read_file(request.stdout_path);
        r.err = support::read_file(request.stderr_path);
        return r;
    }

    // Makes a FIFO at path and has a thread write the bytes into it once a
    // reader opens it; the thread is joined by the caller.
    static std::thread feed_fifo(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        return std::thread([path, bytes] {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            if (f == nullptr) return;
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        });
    }
#endif
};

// The sample world; one larger than the stream's 64 KiB block; and one whose
// NDB section lies 100,000 bytes past the end of its VOR section, so that
// the move there skips bytes the walk never reads.
std::vector<WorldBuilder> worlds() {
    WorldBuilder gap;
    gap.vor_section(0, 1).run_starts_here(0).vor({"VA", "ALPHA", 0x100000, 0x200000, 300}).brk();
    gap.run_starts_here(1).vor({"VB", "BRAVO", 0x110000, 0x210000, 300}).brk();
    gap.raw(std::string(100'000, 'x'));
    gap.ndb_section().ndb({"NA", "NOVEMBER", 0x120000, 0x220000, 30}, 0x0344, 0x05).ndb_section_ends_here();
    return {fixture::sample_navaid_world(), fixture::large_navaid_world(300'000), gap};
}

const std::vector<std::string> kEveryFormat{"csv", "jsonl", "geojson", "svg"};

TEST_F(WorldexportInput, StandardInputIsDashAndNamedDashInEveryFormat) {
    const std::string path = write(fixture::sample_navaid_world(), "world.scx");
    for (const std::string& format : kEveryFormat) {
        SCOPED_TRACE(format);
        const auto file = worldexport({"--format", format, "world.scx"});
        const auto dash = from_stdin({"--format", format, "-"}, path);
        EXPECT_EQ(dash.status, 0);
        EXPECT_EQ(dash.err, "");
        ASSERT_EQ(file.status, 0);
        if (format == "svg") {
            const support::SvgDocument doc(dash.out);
            ASSERT_TRUE(doc.ok()) << doc.error();
            EXPECT_EQ(doc.string("/s:svg/s:title"), "Navaids of -");
            EXPECT_EQ(doc.count("//s:g[@id='stations']/s:g"), support::SvgDocument(file.out).count(
                                                                       "//s:g[@id='stations']/s:g"));
            continue;
        }
        // The same records, the file field "-".
        nlohmann::json rows = support::rows_from(format, file.out);
        ASSERT_FALSE(rows.empty());
        for (nlohmann::json& row : rows) row["file"] = "-";
        EXPECT_EQ(support::rows_from(format, dash.out), rows);
    }
}

TEST_F(WorldexportInput, StandardInputNamedTwiceIsAUsageError) {
    const std::string path = write(fixture::sample_navaid_world(), "world.scx");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-", "-"}, {"--format", "svg", "-", "world.scx", "-"}}) {
        const auto r = from_stdin(args, path);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "worldexport: standard input ('-') may be named only once\n"
                         "worldexport --help tells the options and arguments\n");
    }
}

#ifndef _WIN32
TEST_F(WorldexportInput, PipeFifoAndDashGiveTheMapOfTheFileByteForByte) {
    int n = 0;
    for (const WorldBuilder& world : worlds()) {
        SCOPED_TRACE(world.bytes().size());
        const std::string path = write(world, "world.scx");
        for (const std::string& format : kEveryFormat) {
            SCOPED_TRACE(format);
            // The file itself, as a path and as standard input.
            const auto file = worldexport({"--format", format, "world.scx"});
            ASSERT_EQ(file.status, 0) << file.err;
            ASSERT_GT(file.out.size(), 250u);  // the records are there, not an empty export
            const auto dev_stdin = from_stdin({"--format", format, "/dev/stdin"}, path);
            const auto dash = from_stdin({"--format", format, "-"}, path);
            ASSERT_EQ(dev_stdin.status, 0) << dev_stdin.err;
            ASSERT_EQ(dash.status, 0) << dash.err;

            // A pipe on /dev/stdin and on "-".
            auto r = through_pipe(path, {"--format", format, "/dev/stdin"});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.out == dev_stdin.out) << "the pipe on /dev/stdin differs";
            r = through_pipe(path, {"--format", format, "-"});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.out == dash.out) << "the pipe on - differs";

            // A FIFO under the file's own name, and one as standard input.
            const std::string fifo_dir = dir_ + "/fifo" + std::to_string(++n);
            std::filesystem::create_directory(fifo_dir);
            std::thread writer = feed_fifo(fifo_dir + "/world.scx", world.bytes());
            support::RunOptions in_fifo_dir;
            in_fifo_dir.cwd = fifo_dir;
            r = worldexport({"--format", format, "world.scx"}, in_fifo_dir);
            writer.join();
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.out == file.out) << "the FIFO differs";

            const std::string stdin_fifo = fifo_dir + "/stdin";
            writer = feed_fifo(stdin_fifo, world.bytes());
            r = from_stdin({"--format", format, "-"}, stdin_fifo);
            writer.join();
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.out == dash.out) << "the FIFO on - differs";
        }
    }
}

TEST_F(WorldexportInput, APipeThatMustGoBackIsAReadError) {
    // The placement section lies before the VOR section, past the first
    // block: from a pipe the walk cannot go back to it.
    WorldBuilder w;
    w.placement_section().placement("before the stations").filler(2);
    w.raw(std::string(70'000, '\0'));
    w.vor_section(0, 0).run_starts_here(0).vor({"VA", "ALPHA", 0x100000, 0x200000, 300}).brk();
    const std::string path = write(w, "world.scx");
    const auto from_file = worldexport({"--format", "jsonl", "world.scx"});
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(support::rows_from_jsonl(from_file.out).size(), 2u);

    for (const std::string& format : kEveryFormat) {
        SCOPED_TRACE(format);
        const auto r = through_pipe(path, {"--format", format, "-"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "worldexport: -: read error: " + std::string(std::strerror(ESPIPE)) + "\n");
        // What was read (the VOR station) is exported, and the output is
        // whole.
        if (format == "svg") {
            const support::SvgDocument doc(r.out);
            ASSERT_TRUE(doc.ok()) << doc.error();
            EXPECT_EQ(doc.count("//s:g[@id='stations']/s:g"), 1u);
        } else {
            const nlohmann::json rows = support::rows_from(format, r.out);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0]["kind"], "vor");
        }
    }
}
#endif

}  // namespace
