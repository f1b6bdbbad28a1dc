// Failures that are not damage: a read that fails after the file was opened
// and an output that cannot be written. Both end in status 1 with one line
// on standard error; a failed write also ends the run at once, without
// reading the rest of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/sample_worlds.hpp"
#include "fixture/world_builder.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"

namespace {

// Bytes read through a stream whose reads fail with EIO once they pass a
// limit; at tells how far the run read.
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
        const std::size_t left = s->bytes.size() - std::min(s->at, s->bytes.size());
        const std::size_t n = std::min({size, s->fail_from - s->at, left});
        std::memcpy(buf, s->bytes.data() + s->at, n);
        s->at += n;
        return static_cast<ssize_t>(n);
    };
    io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
        if (whence != SEEK_SET) return -1;
        static_cast<FailingBytes*>(cookie)->at = static_cast<std::size_t>(*offset);
        return 0;
    };
    return fopencookie(&source, "rb", io);
}

// Opens every path on the same failing bytes.
struct OpenFailing {
    FailingBytes* source;
    bool operator()(world::WorldFile& file, const std::string& path) const {
        source->at = 0;
        return file.open(open_failing(*source), path.c_str());
    }
};

TEST(ExportFailure, AReadErrorIsStatusOneAndTheNextFileIsStillExported) {
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    for (int i = 0; i < 100; ++i) w.vor({"S", "S", 0, 0, 0});
    w.brk();
    FailingBytes source{w.bytes(), 1000};
    for (const std::string& format : support::kFormats) {
        SCOPED_TRACE(format);
        support::ExportResult r;
        if (format == "csv") r = support::export_with<worldexport::CsvWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        if (format == "jsonl") r = support::export_with<worldexport::JsonlWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        if (format == "geojson") {
            r = support::export_with<worldexport::GeojsonWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        }
        EXPECT_EQ(r.status, 1);
        // Reported as a read error, not as damage; the stations read before
        // it are exported, for both files.
        EXPECT_EQ(r.err,
                  "worldexport: a.scx: error reading: Input/output error\n"
                  "worldexport: b.scx: error reading: Input/output error\n");
        const auto rows = support::rows_from(format, r.out);
        EXPECT_GT(rows.size(), 2u);
        EXPECT_LT(rows.size(), 100u);
        EXPECT_EQ(rows.back()["file"], "b.scx");
    }

    // The same bytes read whole export with status 0.
    FailingBytes whole{w.bytes(), std::size_t{1} << 30};
    const auto r = support::export_with<worldexport::JsonlWriter>({"a.scx"}, OpenFailing{&whole});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(support::rows_from_jsonl(r.out).size(), 100u);
}

template <class Writer>
void stops_at_the_first_failed_write(const fixture::WorldBuilder& world) {
    FailingBytes source{world.bytes(), std::size_t{1} << 30};
    const std::string path = (std::filesystem::temp_directory_path() / "worldexport_unwritable").string();
    // A stream opened for reading only: every write fails, as on a full
    // disk.
    { std::FILE* f = std::fopen(path.c_str(), "wb"); if (f != nullptr) std::fclose(f); }
    std::FILE* sink = std::fopen(path.c_str(), "rb");
    std::FILE* err = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    ASSERT_NE(err, nullptr);
    int status = -1;
    {
        world::Output out(sink);
        Writer writer(out);
        status = worldexport::export_files({"big.scx", "next.scx"}, writer, out, err, OpenFailing{&source});
    }
    std::fclose(sink);
    std::filesystem::remove(path);
    EXPECT_EQ(status, 1);
    const std::string errors = support::read_back(err);
    EXPECT_EQ(errors.rfind("worldexport: error writing standard output: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // The output buffer holds 64 KiB, a few hundred records: the first
    // failed write comes long before the end of the first file, and the
    // second file is not read at all (it would start over at 0).
    EXPECT_GT(source.at, 0u);
    EXPECT_LT(source.at, world.bytes().size() / 20) << "read " << source.at;
}

TEST(ExportFailure, AFailedWriteStopsTheRunAtOnce) {
    const auto navaids = fixture::large_navaid_world(8'000'000);
    const auto texts = fixture::large_atis_world(8'000'000);
    stops_at_the_first_failed_write<worldexport::CsvWriter>(navaids);
    stops_at_the_first_failed_write<worldexport::JsonlWriter>(texts);
    stops_at_the_first_failed_write<worldexport::GeojsonWriter>(navaids);
}

}  // namespace
