// A row names its record by offset and kind, and the record it came from by
// its digest: an export of another version of the world (one record
// inserted, every later offset moved) fed to this one is refused, where it
// would otherwise write each row into the neighbour of its record. The file
// column is checked too: a row from another world is taken when its digest
// matches, and without one only when --any-file says so.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "support/one_of_each_world.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

// A world of a few stations; with `inserted`, one NDB more before the
// others, so that every later record lies 42 bytes further on.
fixture::WorldBuilder stations(bool inserted) {
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    w.vor(fixture::Station{"VAA", "ALDERMOOR", fixture::latitude_value(10), fixture::longitude_value(20), 100});
    w.brk();
    w.ndb_section();
    if (inserted) w.ndb(fixture::Station{"NEW", "NEWCOMBE", fixture::latitude_value(1), fixture::longitude_value(2), 3}, 0x0300, 0);
    const char* names[] = {"NETHERWICK", "OAKRIDGE", "PENWORTH", "QUARRYBANK"};
    for (int i = 0; i < 4; ++i) {
        w.ndb(fixture::Station{std::string("N") + static_cast<char>('A' + i), names[i], fixture::latitude_value(40 + i),
                               fixture::longitude_value(i), static_cast<std::uint16_t>(100 * i)},
              static_cast<std::uint16_t>(0x0340 + i), 5);
    }
    w.ndb_section_ends_here();
    return w;
}

class PatchOrigin : public ::testing::Test {
protected:
    void SetUp() override { dir_ = support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(PatchOrigin, AnExportOfASiblingWorldIsRefusedAndTheWorldStaysAsItWas) {
    const std::string old_path = dir_ + "/old.scx";
    const std::string path = dir_ + "/world.scx";
    stations(false).write_to(old_path);
    stations(true).write_to(path);
    const std::string before = support::read_file(path);
    for (const std::string format : {"csv", "jsonl"}) {
        SCOPED_TRACE(format);
        // The old world's export, edited: a name changed.
        const support::ExportResult exported = support::export_in_process(format, {old_path});
        ASSERT_EQ(exported.status, 0);
        std::string edits = exported.out;
        const std::size_t at = edits.find("OAKRIDGE");
        ASSERT_NE(at, std::string::npos);
        edits.replace(at, 8, "OAKRIDGES");
        // Every NDB row of the old world names an NDB of this one by its
        // offset, the neighbour of the record it came from.
        for (const bool dry_run : {true, false}) {
            worldpatch::PatchOptions options;
            options.world = path;
            options.edits = dir_ + "/edits." + format;
            options.dry_run = dry_run;
            options.in_place = !dry_run;
            const support::PatchResult r = support::patch_in_process(options, edits);
            EXPECT_EQ(r.status, 4) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(": the ndb at offset "), std::string::npos) << r.err;
            // The rows name old.scx, and no row names world.scx: each is
            // checked by its digest, and its refusal says which world it
            // names.
            EXPECT_NE(r.err.find(" is not the record this row was exported from; was the edits file made from another "
                                 "version of the world? (the row names old.scx, not world.scx)\n"),
                      std::string::npos)
                << r.err;
            EXPECT_TRUE(support::read_file(path) == before);
        }
    }
    // A short edits file with the digest, as a script cuts it from the old
    // export: refused as well.
    const nlohmann::json rows = support::rows_from("jsonl", support::export_in_process("jsonl", {old_path}).out);
    const nlohmann::json& ndb = rows[2];
    worldpatch::PatchOptions options;
    options.world = path;
    options.edits = dir_ + "/edits.csv";
    options.in_place = true;
    support::PatchResult r = support::patch_in_process(
        options, "offset,kind,name,digest\n" + std::to_string(ndb["offset"].get<int>()) + ",ndb,RENAMED," +
                     ndb["digest"].get<std::string>() + "\n");
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_NE(r.err.find("edits.csv:2: the ndb at offset " + std::to_string(ndb["offset"].get<int>()) + " is not the record"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(support::read_file(path) == before);
    // Without the digest, the row is taken by offset and kind, as told.
    r = support::patch_in_process(options, "offset,kind,name\n" + std::to_string(ndb["offset"].get<int>()) + ",ndb,RENAMED\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("1 row carries no digest and was matched to its record by offset and kind alone"),
              std::string::npos)
        << r.err;
    // The old world takes its own export, edited, and changes the one name.
    options.world = old_path;
    const support::ExportResult own = support::export_in_process("csv", {old_path});
    std::string edits = own.out;
    edits.replace(edits.find("OAKRIDGE"), 8, "OAKRIDGES");
    r = support::patch_in_process(options, edits);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(" ndb name: \"OAKRIDGE\" -> \"OAKRIDGES\"\n"), std::string::npos) << r.out;
}

// The file column against the world patched, with and without a digest; the
// world's name has letters of either case, A among them.
TEST_F(PatchOrigin, ARowFromAnotherFileNeedsItsDigestOrAnyFile) {
    const support::FieldWorld world;
    const std::string path = dir_ + "/Atlas.scx";
    world.w.write_to(path);
    const nlohmann::json rows = support::rows_from("jsonl", support::export_in_process("jsonl", {path}).out);
    const std::string digest = rows[0]["digest"].get<std::string>();
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string vor = std::to_string(world.vor);
    struct Case {
        const char* what;
        std::string row;  // file,digest
        bool any_file;
        int status;
        std::string told;  // a part of standard error; empty: nothing is told
    };
    const std::string no_digest = "1 row carries no digest and was matched to its record by offset and kind alone";
    const std::vector<Case> cases = {
        {"its own file and digest", "Atlas.scx," + digest, false, 0, ""},
        {"a path to a file of the same name", "/elsewhere/Atlas.scx," + digest, false, 0, ""},
#ifdef _WIN32
        {"the name in capitals, as Windows compares names", "C:\\maps\\ATLAS.SCX," + digest, false, 0, ""},
#else
        {"the name in capitals, another file here", "/maps/ATLAS.SCX," + digest, false, 0,
         "warning: 1 row is from ATLAS.SCX, not Atlas.scx; their digests match its records"},
#endif
        {"the digest in capitals", "Atlas.scx," + upper, false, 0, ""},
        {"another file, the digest matches", "WORLD4.SCX," + digest, false, 0,
         "warning: 1 row is from WORLD4.SCX, not Atlas.scx; their digests match its records"},
        {"another file, no digest", "C:\\maps\\WORLD4.SCX,", false, 4,
         ":2: the row is from WORLD4.SCX, not Atlas.scx, and carries no digest"},
        {"another file, no digest, --any-file", "WORLD4.SCX,", true, 0, no_digest},
        {"no file, no digest", ",", false, 0, no_digest},
        {"standard input's export, no digest", "-,", false, 0, no_digest},
        {"a digest that is none", "Atlas.scx,x1234", false, 4, ":2: digest \"x1234\" is not a digest"},
        // A digit more before the digest's own 16.
        {"a digest of 17 hex digits", "Atlas.scx,x0" + digest.substr(1), false, 4, "is not a digest"},
        {"a digest a spreadsheet made a number", "Atlas.scx,1234567890123456", false, 4, "is not a digest"},
        {"another record's digest", "Atlas.scx," + rows[1]["digest"].get<std::string>(), false, 4,
         ":2: the vor at offset " + vor + " is not the record this row was exported from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        worldpatch::PatchOptions options;
        options.world = path;
        options.edits = dir_ + "/edits.csv";
        options.output = dir_ + "/out.scx";
        options.any_file = c.any_file;
        const support::PatchResult r =
            support::patch_in_process(options, "offset,kind,name,file,digest\n" + vor + ",vor,RENAMED," + c.row + "\n");
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.told.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.out, c.status == 0 ? vor + " vor name: \"ALDERMOOR\" -> \"RENAMED\"\n" : "");
    }
}

}  // namespace
