// Each editable field: an edit of it writes the bytes of that field and no
// other byte of the file, the change line says what the field now holds,
// and the export of the patched file, read with a real CSV reader, gives
// exactly that value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "fixture/world_builder.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "support/one_of_each_world.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

using support::FieldWorld;
using nlohmann::json;

struct FieldCase {
    const char* kind;
    std::uint32_t FieldWorld::*record;
    const char* column;
    std::string value;  // as a CSV field
    std::size_t field_at;  // from the record's code byte
    std::size_t width;
    json expected;  // null: the read-back value is checked against the change line only
};

const std::vector<FieldCase> kCases = {
    {"vor", &FieldWorld::vor, "name", "\xC3\x84LDER MOOR", 1 + 19, 24, "\xC3\x84LDER MOOR"},
    {"vor", &FieldWorld::vor, "name", "ABCDEFGHIJKLMNOPQRSTUVWX", 1 + 19, 24, "ABCDEFGHIJKLMNOPQRSTUVWX"},
    {"vor", &FieldWorld::vor, "name", "\"A, \"\"B\"\"\"", 1 + 19, 24, "A, \"B\""},
    {"vor", &FieldWorld::vor, "ident", "VZZZZ", 1 + 14, 5, "VZZZZ"},
    {"vor", &FieldWorld::vor, "ident", "VB  ", 1 + 14, 5, "VB"},
    {"vor", &FieldWorld::vor, "latitude_deg", "12.345", 1 + 4, 3, nullptr},
    {"vor", &FieldWorld::vor, "latitude_deg", "-0", 1 + 4, 3, 0.0},
    {"vor", &FieldWorld::vor, "longitude_deg", "-179.5", 1 + 7, 3, nullptr},
    {"vor", &FieldWorld::vor, "longitude_deg", "180", 1 + 7, 3, 8388607.0 / 8388608.0 * 180.0},
    {"vor", &FieldWorld::vor, "elevation_m", "4000", 1 + 10, 2, 4000},
    {"vor", &FieldWorld::vor, "elevation_ft", "1000", 1 + 10, 2, 1001},
    {"vor", &FieldWorld::course, "name", "CALDER", 1 + 19, 24, "CALDER"},
    {"vor", &FieldWorld::course, "elevation_m", "65535", 1 + 10, 2, 65535},
    {"vor", &FieldWorld::course, "course_deg", "45.5", 1 + 12, 2, 8283 * 360.0 / 65536},
    {"vor", &FieldWorld::course, "course_deg", "359.999", 1 + 12, 2, 65535 * 360.0 / 65536},
    {"vor", &FieldWorld::course, "course_deg", "0", 1 + 12, 2, 0},
    {"ndb", &FieldWorld::ndb, "frequency_khz", "1750.5", 1 + 0, 3, 1750.5},
    {"ndb", &FieldWorld::ndb, "frequency_khz", "9999.9", 1 + 0, 3, 9999.9},
    {"ndb", &FieldWorld::ndb, "ident", "N\xC3\xA9", 1 + 12, 5, "N\xC3\xA9"},
    {"ndb", &FieldWorld::ndb, "longitude_deg", "1e-3", 1 + 6, 3, nullptr},
    {"ndb", &FieldWorld::ndb, "elevation_m", "0", 1 + 9, 2, 0},
    {"atis", &FieldWorld::atis, "frequency_khz", "118100", 1 + 0, 2, 118100},
    {"atis", &FieldWorld::atis, "frequency_khz", "199990", 1 + 0, 2, 199990},
    {"atis", &FieldWorld::atis, "text", "\"WILLOW information Bravo, \x01 bell\"", 16, 40,
     "WILLOW information Bravo, \x01 bell"},
    {"placement", &FieldWorld::placement, "text", "Tower \xE2\x96\x91 caf\xC3\xA9", 27, 30, "Tower \xE2\x96\x91 caf\xC3\xA9"},
    {"placement", &FieldWorld::placement, "text", std::string(29, 'T'), 27, 30, std::string(29, 'T')},
    {"placement", &FieldWorld::placement, "text", "\"\"", 27, 30, ""},
};

class PatchFields : public ::testing::Test {
protected:
    void SetUp() override { dir_ = support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

// The value after " -> " of the change line for the field, as JSON (before
// the distance a position's line adds).
json change_line_value(const std::string& out, const std::string& record, const std::string& field) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::string head = record + " " + field + ": ";
        if (line.rfind(head, 0) != 0) continue;
        const std::size_t arrow = line.rfind(" -> ");
        const std::size_t moved = line.find(" (moved ", arrow);
        return json::parse(line.substr(arrow + 4, moved == std::string::npos ? std::string::npos : moved - arrow - 4));
    }
    return json();
}

TEST_F(PatchFields, EachEditReadsBackAsItsChangeLineSaysAndChangesOnlyItsField) {
    const FieldWorld world;
    const std::string path = dir_ + "/world.scx";
    world.w.write_to(path);
    const std::string before = support::read_file(path);
    for (const FieldCase& c : kCases) {
        const std::uint32_t offset = world.*c.record;
        const std::string record = std::to_string(offset) + " " + c.kind;
        SCOPED_TRACE(record + " " + c.column + " = [" + c.value + "]");
        worldpatch::PatchOptions options;
        options.world = path;
        options.edits = dir_ + "/edits.csv";
        options.output = dir_ + "/patched.scx";
        const std::string edits = std::string("offset,kind,") + c.column + "\r\n" + std::to_string(offset) + "," +
                                  c.kind + "," + c.value + "\r\n";
        const support::PatchResult r = support::patch_in_process(options, edits);
        ASSERT_EQ(r.status, 0) << r.err;
        // A position's edits here move their stations by degrees, farther
        // than a station moved on purpose: each is warned of, status 0.
        const bool position = std::string(c.column) == "latitude_deg" || std::string(c.column) == "longitude_deg";
        EXPECT_EQ(r.err, "worldpatch: " + dir_ +
                             "/edits.csv: 1 row carries no digest and was matched to its record by offset and kind "
                             "alone\n" +
                             (position ? "worldpatch: warning: 1 station moved farther than 30 NM: check the signs "
                                         "and digits of its position\n"
                                       : ""));

        const std::string after = support::read_file(*options.output);
        ASSERT_EQ(after.size(), before.size());
        bool changed = false;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            changed = true;
            EXPECT_TRUE(i >= offset + c.field_at && i < offset + c.field_at + c.width) << "byte " << i << " changed";
        }
        EXPECT_TRUE(changed);

        const json said = change_line_value(r.out, record, c.column);
        ASSERT_FALSE(said.is_null()) << r.out;
        const json rows = support::rows_from_csv(support::export_in_process("csv", {*options.output}).out);
        json read_back;
        for (const json& row : rows) {
            if (row["offset"] == offset && row["kind"] == c.kind) read_back = row[c.column];
        }
        EXPECT_EQ(read_back, said);
        if (!c.expected.is_null()) {
            EXPECT_EQ(read_back, c.expected);
        } else {
            // The nearest value the coordinate holds: within half a step of
            // 180 / 2^23 degrees (with the latitude factor).
            EXPECT_NEAR(read_back.get<double>(), std::stod(c.value), 0.5 * 180.0 / 8388608.0);
        }
    }
}

// An elevation changes both of its columns; the NDB's tenths byte keeps its
// high bits; several rows and fields of one record are merged.
TEST_F(PatchFields, RowsOfOneRecordMergeAndEveryChangedValueIsTold) {
    const FieldWorld world;
    const std::string path = dir_ + "/world.scx";
    world.w.write_to(path);
    worldpatch::PatchOptions options;
    options.world = path;
    options.edits = dir_ + "/edits.jsonl";
    options.in_place = true;
    const std::string ndb = std::to_string(world.ndb);
    const std::string edits = "{\"offset\":" + ndb + ",\"kind\":\"ndb\",\"elevation_m\":305,\"elevation_ft\":1001}\n" +
                              "{\"offset\":" + ndb + ",\"kind\":\"ndb\",\"frequency_khz\":1750.5,\"name\":null}\n";
    const support::PatchResult r = support::patch_in_process(options, edits);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ndb + " ndb elevation_m: 300 -> 305\n" + ndb + " ndb elevation_ft: 984 -> 1001\n" + ndb +
                         " ndb frequency_khz: 344.5 -> 1750.5\n");
    const std::string after = support::read_file(path);
    EXPECT_EQ(static_cast<std::uint8_t>(after[world.ndb + 3]), 0xA5);
    EXPECT_EQ(static_cast<std::uint8_t>(after[world.ndb + 1]), 0x50);
    EXPECT_EQ(static_cast<std::uint8_t>(after[world.ndb + 2]), 0x17);

    // Fed again, the same edits change nothing and say so by saying nothing.
    const support::PatchResult again = support::patch_in_process(options, edits);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(support::read_file(path), after);
}

}  // namespace

namespace {

// "-" reads the edits from standard input; refusals name it so.
TEST_F(PatchFields, EditsFromStandardInput) {
    const FieldWorld world;
    const std::string path = dir_ + "/world.scx";
    world.w.write_to(path);
    worldpatch::PatchOptions options;
    options.world = path;
    options.edits = "-";
    options.output = dir_ + "/out.scx";
    const std::string vor = std::to_string(world.vor);
    support::PatchResult r = support::patch_in_process(options, "offset,kind,ident\n" + vor + ",vor,VXY\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, vor + " vor ident: \"VAA\" -> \"VXY\"\n");
    r = support::patch_in_process(options, "offset,kind,ident\n" + vor + ",vor,VXYZWQ\n");
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err.rfind("worldpatch: standard input:2: vor " + vor + ": ident", 0), 0u) << r.err;
}

}  // namespace

namespace {

// A text is compared as the export writes it, decoded from code page 437:
// a name stored as the bytes C3 A9 reads as "\u251c\u2310", and a row that
// gives "\u00e9" (the same two bytes in UTF-8) changes it, to the one byte
// 82. Stored bytes below 0x80 are their own UTF-8, and the name fed back as
// exported changes nothing.
TEST_F(PatchFields, ATextIsComparedDecodedNotByItsBytes) {
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    const std::uint32_t at = w.position();
    w.vor(fixture::Station{"V\xC3\xA9", "\xC3\xA9", 0, 0, 10});
    w.brk();
    const std::string path = dir_ + "/world.scx";
    w.write_to(path);
    worldpatch::PatchOptions options;
    options.world = path;
    options.edits = dir_ + "/edits.csv";
    options.in_place = true;
    const std::string vor = std::to_string(at);
    support::PatchResult r =
        support::patch_in_process(options, "offset,kind,ident,name\n" + vor + ",vor,V\xE2\x94\x9C\xE2\x8C\x90,\xC3\xA9\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, vor + " vor name: \"\xE2\x94\x9C\xE2\x8C\x90\" -> \"\xC3\xA9\"\n");
    const std::string after = support::read_file(path);
    EXPECT_EQ(after.substr(at + 1 + 19, 2), std::string("\x82\0", 2));
    r = support::patch_in_process(options, "offset,kind,ident,name\n" + vor + ",vor,V\xE2\x94\x9C\xE2\x8C\x90,\xC3\xA9\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(support::read_file(path) == after);
}

}  // namespace

namespace {

// -0 equals a latitude of 0 but keeps its sign: told as it was given when
// a later row gives the field another value (0.0, which is 0, is told as 0).
TEST_F(PatchFields, AnEqualValueWrittenOtherwiseIsToldAsWritten) {
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    const std::uint32_t at = w.position();
    w.vor(fixture::Station{"VZ", "ZERO", 0, 0, 10});
    w.brk();
    const std::string path = dir_ + "/world.scx";
    w.write_to(path);
    const std::string before = support::read_file(path);
    worldpatch::PatchOptions options;
    options.world = path;
    options.edits = dir_ + "/edits.csv";
    options.in_place = true;
    const std::string vor = std::to_string(at);
    for (const auto& [column, written, told] : {std::tuple{"latitude_deg", "-0", "-0"}, std::tuple{"longitude_deg", "-0", "-0"},
                                                std::tuple{"latitude_deg", "0.0", "0"}, std::tuple{"elevation_m", "10.0", "10"}}) {
        SCOPED_TRACE(column + std::string(" ") + written);
        const support::PatchResult r = support::patch_in_process(
            options, std::string("offset,kind,") + column + "\n" + vor + ",vor," + written + "\n" + vor + ",vor,1\n");
        EXPECT_EQ(r.status, 4);
        EXPECT_NE(r.err.find(":3: vor " + vor + ": " + column + " 1 where line 2 gives " + told),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(support::read_file(path) == before);
    }
}

}  // namespace
