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
#include "support/failing_bytes.hpp"
#include "support/temp_files.hpp"

namespace {

using support::FailingBytes;

// Opens every path on the same failing bytes.
struct OpenFailing {
    FailingBytes* source;
    bool operator()(world::WorldFile& file, const std::string& path) const {
        source->at = 0;
        return file.open(*source, path.c_str());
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
        if (format == "geojsonseq") {
            r = support::export_with<worldexport::GeojsonSeqWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        }
        EXPECT_EQ(r.status, 1);
        // Reported as a read error, not as damage; the stations read before
        // it are exported, for both files.
        const std::string io_error = std::strerror(EIO);
        EXPECT_EQ(r.err, "worldexport: a.scx: error reading: " + io_error + "\n" +
                             "worldexport: b.scx: error reading: " + io_error + "\n");
        const auto rows = support::rows_from(format, r.out);
        EXPECT_GT(rows.size(), 2u);
        EXPECT_LT(rows.size(), 100u);
        EXPECT_EQ(rows.back()["file"], "b.scx");
    }

    // The same bytes read whole export with status 0.
    FailingBytes whole{w.bytes(), std::uint64_t{1} << 30};
    const auto r = support::export_with<worldexport::JsonlWriter>({"a.scx"}, OpenFailing{&whole});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(support::rows_from_jsonl(r.out).size(), 100u);
}

template <class Writer>
void stops_at_the_first_failed_write(const fixture::WorldBuilder& world) {
    FailingBytes source{world.bytes(), std::uint64_t{1} << 30};
    const std::string path = (std::filesystem::temp_directory_path() / "worldexport_unwritable").string();
    // A stream opened for reading only: every write fails, as on a full
    // disk.
    { std::FILE* f = std::fopen(path.c_str(), "wb"); if (f != nullptr) std::fclose(f); }
    std::FILE* sink = std::fopen(path.c_str(), "rb");
    const support::TempFile err;
    ASSERT_NE(sink, nullptr);
    int status = -1;
    {
        print::Output out(sink);
        Writer writer(out);
        status = worldexport::export_files({"big.scx", "next.scx"}, writer, out, err.file(), OpenFailing{&source});
    }
    std::fclose(sink);
    std::filesystem::remove(path);
    EXPECT_EQ(status, 1);
    const std::string errors = err.content();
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
    stops_at_the_first_failed_write<worldexport::GeojsonSeqWriter>(navaids);
}

}  // namespace
