// Damage ends its section only: what came before is exported, the other
// sections and files still are, one line on standard error names the file,
// the section, the offset and what was found, and the status is 3. Files
// that cannot be opened give status 1, which wins over 3. In every case the
// output still parses in its format.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fixture/world_builder.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "support/run_program.hpp"

namespace {

using fixture::Station;
using fixture::WorldBuilder;
namespace at = fixture::at;

// The station most cases write. Its position and other numbers are not compared in these tests,
// which look at a record's kind and offset.
const Station kStation{"ST", "STATION", 0x100000, 0x200000, 100};

// What identifies an exported record here: its kind and the file offset at which it starts, which
// the cases take from position() just before writing it.
struct Exported {
    std::string kind;
    std::uint32_t offset;
};

// One damaged world with all that its export must give. Both errors and exported are compared
// whole and in order, so an extra line or record fails as surely as a missing one.
struct DamageCase {
    std::string name;
    WorldBuilder world;
    int status = 0;
    std::vector<std::string> errors;  // after "worldexport: PATH: "
    std::vector<Exported> exported;
};

// Builds the cases afresh on each call. Expected offsets are read from the builder while the world
// grows, so a position() call must stay before the write it describes; moved after it, the offset
// would point at the next record.
std::vector<DamageCase> damage_cases() {
    std::vector<DamageCase> cases;
    // The maker gets the case and, as its second argument, that same case's world, so writing to w
    // fills c.world. The case moves into the list only after the maker is done with both
    // references.
    auto add = [&](std::string name, const std::function<void(DamageCase&, WorldBuilder&)>& make) {
        DamageCase c;
        c.name = std::move(name);
        make(c, c.world);
        cases.push_back(std::move(c));
    };

    add("VorUnknownCode", [](DamageCase& c, WorldBuilder& w) {
        w.vor_section(0, 0).run_starts_here(0);
        c.exported.push_back({"vor", w.position()});
        w.vor(kStation);
        c.errors.push_back("VOR section, offset " + std::to_string(w.position()) + ": unknown record code 0x07");
        // A valid station follows the bad byte and is not expected, so the reader must not skip
        // the unknown code and pick up again behind it.
        w.u8(7).vor(kStation);
        // The NDB section is still exported.
        w.ndb_section();
        c.exported.push_back({"ndb", w.position()});
        w.ndb(kStation, 0x0344, 0x05).ndb_section_ends_here();
        c.status = 3;
    });
    add("VorRecordCutShort", [](DamageCase& c, WorldBuilder& w) {
        // The placement section lies before the VOR section in the file
        // and is exported after it.
        w.placement_section();
        const std::uint32_t placement = w.position();
        w.placement("before").filler(2);
        w.vor_section(0, 0).run_starts_here(0);
        c.exported.push_back({"vor", w.position()});
        w.vor(kStation);
        const std::uint32_t cut = w.position();
        c.errors.push_back("VOR section, offset " + std::to_string(cut) + ": record cut short by the end of the file");
        // Leaves the first 20 bytes of the second record. The error still gives the offset where
        // that record starts, not the place where the bytes run out.
        w.vor(kStation).truncate(cut + 20);
        c.exported.push_back({"placement", placement});
        c.status = 3;
    });
    add("VorChannelTableCutShort", [](DamageCase& c, WorldBuilder& w) {
        w.vor_section(0, 9);
        c.errors.push_back("VOR section, offset 128: channel table cut short by the end of the file");
        // Channels 0 to 9 need ten table entries, and 12 bytes cannot hold them. The error names
        // offset 128, where the table starts, not 140, where the file ends.
        w.truncate(128 + 12);
        c.status = 3;
    });
    add("VorChannelTableOfOneChannelCutShort", [](DamageCase& c, WorldBuilder& w) {
        // The NDB section comes first in the file and is still exported
        // after the VOR section's damage.
        w.ndb_section();
        c.exported.push_back({"ndb", w.position()});
        w.ndb(kStation, 0x0344, 0x05).ndb_section_ends_here();
        const std::uint32_t table = w.position();
        w.vor_section(0, 0).run_starts_here(0);
        c.errors.push_back("VOR section, offset " + std::to_string(table) +
                           ": channel table cut short by the end of the file");
        w.truncate(table + 3);
        c.status = 3;
    });
    add("VorChannelTableOfOneChannelPastTheEndOfTheFile", [](DamageCase& c, WorldBuilder& w) {
        // First and last channel are both 7, so the table has a single entry, and its offset lies
        // far beyond the end of this small file. The placement section must be reached all the
        // same.
        w.header_u32(at::vor_section_offset, 5000).header_u16(at::vor_first_channel, 7).header_u16(at::vor_last_channel, 7);
        c.errors.push_back("VOR section, offset 5000: channel table cut short by the end of the file");
        w.placement_section();
        c.exported.push_back({"placement", w.position()});
        w.placement("after").filler(2);
        c.status = 3;
    });
    // Not damage: a VOR section may stop with the file, provided a record was complete. No error
    // is expected and the status stays 0, unlike the NDB, placement and ATIS sections, where the
    // same end is reported.
    add("VorEndsAtTheEndOfTheFileBetweenRecords", [](DamageCase& c, WorldBuilder& w) {
        w.vor_section(0, 3).run_starts_here(0);
        c.exported.push_back({"vor", w.position()});
        w.vor(kStation);
        c.status = 0;
    });
    add("NdbEndOfFileBeforeItsEnd", [](DamageCase& c, WorldBuilder& w) {
        w.ndb_section();
        c.exported.push_back({"ndb", w.position()});
        w.ndb(kStation, 0x0344, 0x05);
        c.errors.push_back("NDB section, offset " + std::to_string(w.position()) +
                           ": end of the file where a record code was due");
        // The header puts the section's end 100 bytes past the last byte written, so after one
        // whole record the reader still expects a code and meets the end of the file.
        w.header_u32(at::ndb_section_end, w.position() + 100);
        c.status = 3;
    });
    add("NdbRecordCutShort", [](DamageCase& c, WorldBuilder& w) {
        // The cut record's buffer still holds the first record's bytes past
        // the cut: it must not be exported at all.
        w.ndb_section();
        c.exported.push_back({"ndb", w.position()});
        w.ndb(Station{"NFULL", "WHOLE RECORD", 0x100000, 0x200000, 100}, 0x0344, 0x05);
        const std::uint32_t cut = w.position();
        c.errors.push_back("NDB section, offset " + std::to_string(cut) + ": record cut short by the end of the file");
        w.ndb(Station{"NCUT", "CUT RECORD", 0x300000, 0x400000, 200}, 0x0400, 0x00);
        // The section end is set before the cut, so the header keeps pointing behind the whole
        // second record. In the other order the section would end at the cut itself.
        w.ndb_section_ends_here().truncate(cut + 10);
        c.status = 3;
    });
    add("NdbUnknownCodeThenTheTextSectionsAreStillExported", [](DamageCase& c, WorldBuilder& w) {
        w.ndb_section();
        c.errors.push_back("NDB section, offset " + std::to_string(w.position()) + ": unknown record code 0x03");
        // The good NDB record behind the bad code is lost with its section, so the ATIS record is
        // the sole one expected.
        w.u8(3).ndb(kStation, 0x0344, 0x05).ndb_section_ends_here();
        w.atis_section();
        c.exported.push_back({"atis", w.position()});
        w.atis(0x27, 0x50, "still here").filler(2);
        c.status = 3;
    });
    add("PlacementWithoutTwoFillers", [](DamageCase& c, WorldBuilder& w) {
        w.placement_section();
        c.exported.push_back({"placement", w.position()});
        // A placement section is closed by two fillers, and here there is one. The record for
        // "one" takes 31 bytes from 128 and the filler one more, so the second is missed at offset
        // 160.
        w.placement("one").filler();
        c.errors.push_back("placement section, offset " + std::to_string(w.position()) +
                           ": end of the file where a record code was due");
        c.status = 3;
    });
    add("PlacementHeadCutShort", [](DamageCase& c, WorldBuilder& w) {
        // A record of code and head alone (length 27, an empty text), cut
        // inside its head: no text is missing, but the head is.
        w.placement_section();
        const std::uint32_t cut = w.position();
        c.errors.push_back("placement section, offset " + std::to_string(cut) +
                           ": record cut short by the end of the file");
        w.placement_raw(27, "").truncate(cut + 1 + 10);
        c.status = 3;
    });
    add("PlacementHoldsNoBreakRecord", [](DamageCase& c, WorldBuilder& w) {
        w.placement_section();
        c.exported.push_back({"placement", w.position()});
        w.placement("one");
        c.errors.push_back("placement section, offset " + std::to_string(w.position()) + ": unknown record code 0x15");
        // The break record's code is 0x15, which a VOR section accepts but a placement section
        // does not know. The text "never" after it must not appear, while the ATIS section must.
        w.brk().placement("never").filler(2);
        w.atis_section();
        c.exported.push_back({"atis", w.position()});
        w.atis(0x21, 0x00, "after").filler(2);
        c.status = 3;
    });
    add("AtisOffsetPastTheEndOfTheFile", [](DamageCase& c, WorldBuilder& w) {
        // With no channel table to read first, a start past the end of the file is reported as a
        // missing record code, not as a cut table as in the VOR section.
        w.header_u32(at::atis_section_offset, 100000);
        w.ndb_section();
        c.exported.push_back({"ndb", w.position()});
        w.ndb(kStation, 0x0344, 0x05).ndb_section_ends_here();
        c.errors.push_back("ATIS section, offset 100000: end of the file where a record code was due");
        c.status = 3;
    });
    add("AtisTextCutShort", [](DamageCase& c, WorldBuilder& w) {
        w.atis_section();
        c.exported.push_back({"atis", w.position()});
        w.atis(0x27, 0x50, "whole");
        const std::uint32_t cut = w.position();
        c.errors.push_back("ATIS section, offset " + std::to_string(cut) + ": record cut short by the end of the file");
        // Cuts inside the text, 21 bytes into the record. The part of the text that was read is
        // not exported, and the error gives the record's start.
        w.atis(0x27, 0x50, "a text the end of the file cuts").truncate(cut + 16 + 5);
        c.status = 3;
    });
    // Two damaged sections give two lines, in the order in which the sections are read, and the
    // record before the second damage is kept.
    add("TwoSectionsDamaged", [](DamageCase& c, WorldBuilder& w) {
        w.vor_section(0, 0).run_starts_here(0);
        c.errors.push_back("VOR section, offset " + std::to_string(w.position()) + ": unknown record code 0xff");
        w.u8(0xFF);
        w.placement_section();
        c.exported.push_back({"placement", w.position()});
        w.placement("kept");
        c.errors.push_back("placement section, offset " + std::to_string(w.position()) +
                           ": end of the file where a record code was due");
        c.status = 3;
    });
    return cases;
}

std::vector<Exported> exported_of(const nlohmann::json& rows) {
    std::vector<Exported> got;
    for (const nlohmann::json& row : rows) got.push_back({row["kind"], row["offset"].get<std::uint32_t>()});
    return got;
}

// Reduces the expected records to those a format can show: the GeoJSON formats carry stations
// alone, so ndb, atis becomes just ndb there. Other formats keep the whole list, and the order
// never changes.
std::vector<Exported> as_format_shows(const std::string& format, const std::vector<Exported>& exported) {
    std::vector<Exported> shown;
    for (const Exported& e : exported) {
        if (!support::is_geojson_format(format) || e.kind == "vor" || e.kind == "ndb") shown.push_back(e);
    }
    return shown;
}

// Needed by EXPECT_EQ on vectors of Exported. It and PrintTo stand in the type's own namespace,
// where argument-dependent lookup finds them from inside the library.
bool operator==(const Exported& a, const Exported& b) { return a.kind == b.kind && a.offset == b.offset; }

// Makes a failed comparison readable, for example vor@133 instead of raw bytes.
void PrintTo(const Exported& e, std::ostream* os) { *os << e.kind << "@" << e.offset; }

class ExportDamage : public ::testing::Test {
protected:
    void SetUp() override { dir_ = support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the full path, because the error lines repeat the path exactly as it was given to
    // the export.
    std::string write(const WorldBuilder& w, const std::string& name) const {
        const std::string path = dir_ + "/" + name;
        w.write_to(path);
        return path;
    }

    std::string dir_;
};

TEST_F(ExportDamage, EndsOnlyItsSectionWithOneLineEach) {
    for (const DamageCase& c : damage_cases()) {
        const std::string path = write(c.world, c.name + ".scx");
        std::string errors;
        // The whole of standard error is built up front and compared as one string, so the order
        // of the lines and the absence of others are checked too. A case without errors expects an
        // empty string.
        for (const std::string& e : c.errors) errors += "worldexport: " + path + ": " + e + "\n";
        for (const std::string& format : support::kFormats) {
            SCOPED_TRACE(c.name + " " + format);
            const support::ExportResult r = support::export_in_process(format, {path});
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.err, errors);
            EXPECT_EQ(exported_of(support::rows_from(format, r.out)), as_format_shows(format, c.exported));
        }
    }
}

TEST_F(ExportDamage, SeveralFilesInOrderWithTheWorstStatus) {
    WorldBuilder first;
    first.vor_section(0, 0).run_starts_here(0).vor(kStation);
    WorldBuilder damaged;
    damaged.ndb_section().ndb(kStation, 0x0344, 0x05).u8(9).ndb_section_ends_here();
    WorldBuilder last;
    last.atis_section().atis(0x27, 0x50, "last").filler(2);
    const std::string a = write(first, "a.scx");
    const std::string b = write(damaged, "b.scx");
    const std::string c = write(last, "c.scx");
    const std::string missing = dir_ + "/missing.scx";
    const std::string directory = dir_ + "/folder";
    std::filesystem::create_directory(directory);
    // The offset is 128, where the section starts, plus 42 bytes for the one NDB record: 170 is
    // where the byte 9 stands.
    const std::string damage = "worldexport: " + b + ": NDB section, offset 170: unknown record code 0x09\n";
    // The reason is the system's own: Linux opens a directory and refuses to
    // read it, the Windows runtime refuses to open it.
#ifdef _WIN32
    const std::string directory_reason = std::strerror(EACCES);
#else
    const std::string directory_reason = std::strerror(EISDIR);
#endif

    for (const std::string& format : support::kFormats) {
        SCOPED_TRACE(format);
        // Whole files only: 0, the records of both in order, and for CSV
        // one header row for the run.
        support::ExportResult r = support::export_in_process(format, {a, c, a});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // The same path given twice is exported twice. The VOR record starts at 133, behind its
        // channel table, and the ATIS record right at 128; in the GeoJSON formats this list
        // shrinks to the two vor entries.
        std::vector<Exported> want{{"vor", 133}, {"atis", 128}, {"vor", 133}};
        nlohmann::json rows = support::rows_from(format, r.out);
        EXPECT_EQ(exported_of(rows), as_format_shows(format, want));
        // Keeps a failed comparison above from going on to index an empty array.
        if (!rows.empty()) {
            EXPECT_EQ(rows[0]["file"], a);
        }

        // Damage in one file: 3, and the files after it are exported.
        r = support::export_in_process(format, {a, b, c});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, damage);
        // The NDB record before the bad code counts as exported, so the damaged file still adds a
        // row between those of its neighbours.
        want = {{"vor", 133}, {"ndb", 128}, {"atis", 128}};
        rows = support::rows_from(format, r.out);
        EXPECT_EQ(exported_of(rows), as_format_shows(format, want));

        // A file that cannot be opened: 1 wins over 3, and the run goes on.
        r = support::export_in_process(format, {missing, b, directory, c});
        EXPECT_EQ(r.status, 1);
        // The lines follow the order of the arguments, with the damage line between the two failed
        // opens. The directory exists but counts as a file that cannot be opened, with the same
        // wording as the missing one.
        EXPECT_EQ(r.err, "worldexport: " + missing + ": cannot open: " + std::strerror(ENOENT) + "\n" + damage +
                             "worldexport: " + directory + ": cannot open: " + directory_reason + "\n");
        want = {{"ndb", 128}, {"atis", 128}};
        EXPECT_EQ(exported_of(support::rows_from(format, r.out)), as_format_shows(format, want));

        // Nothing exported at all is still a well-formed, empty export.
        r = support::export_in_process(format, {missing});
        EXPECT_EQ(r.status, 1);
        // An empty result is not enough by itself: rows_from must also be able to parse what a run
        // without a single record wrote.
        EXPECT_TRUE(support::rows_from(format, r.out).empty());
    }
}

// Opens through the program's own opener and counts the opens of each path.
struct CountingOpener {
    // A pointer to the test's own map, so the counts arrive there even if the opener is copied,
    // and the const call operator can still change them.
    std::map<std::string, int>* opened;
    bool operator()(world::WorldFile& file, const std::string& path) const {
        // Counted before the attempt, so a path that fails to open is counted as well; the test
        // expects 1 for the missing file.
        ++(*opened)[path];
        return walk::OpenPath{}(file, path);
    }
};

// Runs over kAllFormats, not kFormats as the tests above do. A writer that went through its input
// twice would show as a count of 2 or as a repeated error line.
TEST_F(ExportDamage, EveryFileIsOpenedOnceInEveryFormatAndDamageIsToldOnce) {
    WorldBuilder first;
    first.vor_section(0, 0).run_starts_here(0).vor(kStation);
    WorldBuilder damaged;
    damaged.placement_section().placement("text").filler();
    const std::string a = write(first, "a.scx");
    const std::string b = write(damaged, "b.scx");
    const std::string missing = dir_ + "/missing.scx";

    for (const std::string& format : support::kAllFormats) {
        SCOPED_TRACE(format);
        std::map<std::string, int> opened;
        const support::ExportResult r = support::export_in_process(format, {a, missing, b}, CountingOpener{&opened});
        EXPECT_EQ(opened, (std::map<std::string, int>{{a, 1}, {missing, 1}, {b, 1}}));
        // Offset 161 is 128 plus 32 bytes for the record with "text" plus one filler: the place
        // where the second filler was due.
        EXPECT_EQ(r.err, "worldexport: " + missing + ": cannot open: " + std::strerror(ENOENT) + "\n" +
                             "worldexport: " + b + ": placement section, offset 161: end of the file where a record code was due\n");
        // The damage in the last file comes after the failed open and must not replace its status
        // 1 with 3.
        EXPECT_EQ(r.status, 1);
    }
}

}  // namespace
