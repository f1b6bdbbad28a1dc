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
#include "map/svg_map_writer.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "support/failing_bytes.hpp"
#include "support/temp_files.hpp"

namespace {

using support::FailingBytes;

// Opens every path on the same failing bytes, and counts the opens.
struct OpenFailing {
    FailingBytes* source;
    int* opens = nullptr;
    bool operator()(world::WorldFile& file, const std::string& path) const {
        if (opens != nullptr) ++*opens;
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
        if (format == "csv") r = support::export_with<formats::CsvWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        if (format == "jsonl") r = support::export_with<formats::JsonlWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        if (format == "geojson") {
            r = support::export_with<formats::GeojsonWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        }
        if (format == "geojsonseq") {
            r = support::export_with<formats::GeojsonSeqWriter>({"a.scx", "b.scx"}, OpenFailing{&source});
        }
        EXPECT_EQ(r.status, 1);
        // Reported as a read error, not as damage; the stations read before
        // it are exported, for both files.
        const std::string io_error = std::strerror(EIO);
        EXPECT_EQ(r.err, "worldexport: a.scx: read error: " + io_error + "\n" +
                             "worldexport: b.scx: read error: " + io_error + "\n");
        const auto rows = support::rows_from(format, r.out);
        EXPECT_GT(rows.size(), 2u);
        EXPECT_LT(rows.size(), 100u);
        EXPECT_EQ(rows.back()["file"], "b.scx");
    }

    // The same bytes read whole export with status 0.
    FailingBytes whole{w.bytes(), std::uint64_t{1} << 30};
    const auto r = support::export_with<formats::JsonlWriter>({"a.scx"}, OpenFailing{&whole});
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
    int opens = 0;
    {
        print::Output out(sink);
        Writer writer = support::make_writer<Writer>(out, {"big.scx", "next.scx", "last.scx"});
        status = walk::walk_files({"big.scx", "next.scx", "last.scx"}, writer, out, err.file(),
                                           OpenFailing{&source, &opens});
    }
    std::fclose(sink);
    std::filesystem::remove(path);
    EXPECT_EQ(status, 1);
    const std::string errors = err.content();
    EXPECT_EQ(errors.rfind("worldexport: error writing standard output: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // The output buffer holds 64 KiB, a few hundred records: the first
    // failed write comes long before the end of the first file, and the
    // other files are not even opened.
    EXPECT_GT(source.at, 0u);
    EXPECT_LT(source.at, world.bytes().size() / 20) << "read " << source.at;
    EXPECT_EQ(opens, 1);
}

TEST(ExportFailure, AFailedWriteStopsTheRunAtOnce) {
    const auto navaids = fixture::large_navaid_world(8'000'000);
    const auto texts = fixture::large_atis_world(8'000'000);
    stops_at_the_first_failed_write<formats::CsvWriter>(navaids);
    stops_at_the_first_failed_write<formats::JsonlWriter>(texts);
    stops_at_the_first_failed_write<formats::GeojsonWriter>(navaids);
    stops_at_the_first_failed_write<formats::GeojsonSeqWriter>(navaids);
}

// The map writes nothing until every file is read; a failed write then
// still ends in status 1 with one line, after each file was opened once.
TEST(ExportFailure, AMapThatCannotBeWrittenIsStatusOne) {
    const auto navaids = fixture::large_navaid_world(1'000'000);
    FailingBytes source{navaids.bytes(), std::uint64_t{1} << 30};
    const std::string path = (std::filesystem::temp_directory_path() / "worldexport_unwritable_map").string();
    { std::FILE* f = std::fopen(path.c_str(), "wb"); if (f != nullptr) std::fclose(f); }
    std::FILE* sink = std::fopen(path.c_str(), "rb");
    const support::TempFile err;
    ASSERT_NE(sink, nullptr);
    int status = -1;
    int opens = 0;
    {
        print::Output out(sink);
        worldexport::SvgMapWriter writer(out, {"a.scx", "b.scx"});
        status = walk::walk_files({"a.scx", "b.scx"}, writer, out, err.file(), OpenFailing{&source, &opens});
    }
    std::fclose(sink);
    std::filesystem::remove(path);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(opens, 2);
    const std::string errors = err.content();
    EXPECT_EQ(errors.rfind("worldexport: error writing standard output: ", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
}

// A read error in any section, inside a record or where a code is due, is
// told as a read error alone: no damage line beside it, status 1, and the
// output still parses, holding what was read before the error.
TEST(ExportFailure, AReadErrorInAnySectionIsNeverDamage) {
    struct Case {
        const char* what;
        fixture::WorldBuilder world;
        std::uint64_t fail_at;
        std::size_t rows;  // exported before the error
        bool stations = true;  // GeoJSON shows stations only
    };
    std::vector<Case> cases;
    const fixture::Station s{"S", "STATION", 0x100000, 0x200000, 10};
    {
        fixture::WorldBuilder w;
        w.vor_section(0, 0).run_starts_here(0).vor(s).vor(s).brk();
        cases.push_back({"VOR, inside the second record", w, 133 + 44 + 20, 1});
        cases.push_back({"VOR, inside the channel table", w, 130, 0});
    }
    {
        fixture::WorldBuilder w;
        w.ndb_section().ndb(s, 0x0344, 0x05).ndb(s, 0x0344, 0x05).ndb_section_ends_here();
        cases.push_back({"NDB, where the second code is due", w, 128 + 42, 1});
        cases.push_back({"NDB, inside the second record", w, 128 + 42 + 5, 1});
    }
    {
        fixture::WorldBuilder w;
        w.placement_section().placement("one").placement("two").filler(2);
        cases.push_back({"placement, where the second code is due", w, 128 + 31, 1, false});
        cases.push_back({"placement, inside the second head", w, 128 + 31 + 4, 1, false});
    }
    {
        fixture::WorldBuilder w;
        w.atis_section().atis(0x27, 0x50, "one").atis(0x27, 0x50, "two").filler(2);
        cases.push_back({"ATIS, where the second code is due", w, 128 + 20, 1, false});
        cases.push_back({"ATIS, inside the second text", w, 128 + 20 + 17, 1, false});
    }
    for (const Case& c : cases) {
        FailingBytes whole{c.world.bytes(), std::uint64_t{1} << 30};
        ASSERT_EQ(support::export_in_process("jsonl", {"w.scx"}, OpenFailing{&whole}).status, 0) << c.what;
        for (const std::string& format : support::kAllFormats) {
            SCOPED_TRACE(std::string(c.what) + " " + format);
            FailingBytes source{c.world.bytes(), c.fail_at};
            const support::ExportResult r = support::export_in_process(format, {"w.scx"}, OpenFailing{&source});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "worldexport: w.scx: read error: " + std::string(std::strerror(EIO)) + "\n");
            if (format == "svg") continue;  // the map's whole document: see svg_map_writer_test
            EXPECT_EQ(support::rows_from(format, r.out).size(), support::is_geojson_format(format) && !c.stations ? 0u : c.rows);
        }
    }
}

}  // namespace
