// The files that spreadsheets and scripts really write when they save the
// export: rows whose cells were cleared, every field in quotes, fields
// separated by ';' with decimal commas or by tabs, a byte order mark. Each
// carries the same two edits and must make them, and only them, as the
// export of the patched world shows. Then values that differ from the
// export's but are stored as the record holds them already: told once a
// field, and nothing changes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/csv_reader.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "support/one_of_each_world.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

using support::CsvRow;
using support::FieldWorld;

class PatchSpreadsheet : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = support::make_temp_dir();
        world_path_ = dir_ + "/world.scx";
        world_.w.write_to(world_path_);
        before_ = support::read_file(world_path_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    support::PatchResult patch(const std::string& edits) const {
        worldpatch::PatchOptions options;
        options.world = world_path_;
        options.edits = dir_ + "/edits.csv";
        options.output = dir_ + "/out.scx";
        return support::patch_in_process(options, edits);
    }

    FieldWorld world_;
    std::string dir_;
    std::string world_path_;
    std::string before_;
};

// One row as a spreadsheet writes it.
struct Writing {
    char separator = ',';
    bool quote_all = false;
    bool decimal_comma = false;
    std::string line_end = "\r\n";
};

std::string written(const std::vector<CsvRow>& rows, const Writing& how,
                    const std::function<std::string(std::size_t)>& after_row = {}) {
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            if (i != 0) text += how.separator;
            std::string field = rows[r][i];
            // A number's point (no text of the world holds one with digits
            // on both sides here).
            if (how.decimal_comma && r != 0 && field.find_first_not_of("-0123456789.e") == std::string::npos) {
                for (char& c : field) {
                    if (c == '.') c = ',';
                }
            }
            const bool quote = how.quote_all || field.find_first_of(",;\t\"\r\n") != std::string::npos;
            if (!quote) {
                text += field;
                continue;
            }
            text += '"';
            for (const char c : field) {
                if (c == '"') text += '"';
                text += c;
            }
            text += '"';
        }
        text += how.line_end;
        if (after_row) text += after_row(r);
    }
    return text;
}

TEST_F(PatchSpreadsheet, EachFormMakesTheSameEditsAndNoOther) {
    const support::ExportResult exported = support::export_in_process("csv", {world_path_});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::vector<CsvRow> rows = support::read_csv(exported.out);
    ASSERT_EQ(rows.size(), 6u);
    // The VOR renamed, the NDB's frequency changed.
    const std::size_t name = 4;
    const std::size_t frequency = 9;
    ASSERT_EQ(rows[1][name], "ALDERMOOR");
    ASSERT_EQ(rows[3][frequency], "344.5");
    rows[1][name] = "ALDERMORE";
    rows[3][frequency] = "345.5";
    const std::string cleared(rows[0].size() - 1, ',');

    struct Form {
        const char* what;
        std::string edits;
    };
    const std::vector<Form> forms = {
        {"as the export writes it", written(rows, {})},
        {"rows cleared in a spreadsheet", written(rows, {}, [&](std::size_t) { return cleared + "\r\n"; })},
        {"cleared rows of blanks, LF", written(rows, {',', false, false, "\n"}, [&](std::size_t r) {
             return r % 2 == 0 ? " " + cleared + "\n" : "\n";
         })},
        {"every field quoted (pandas, QUOTE_ALL)", written(rows, {',', true, false, "\n"})},
        {"';' with decimal commas (a German spreadsheet)", written(rows, {';', false, true, "\r\n"})},
        {"';' with every field quoted", written(rows, {';', true, true, "\r\n"})},
        {"';' after a byte order mark, rows cleared",
         "\xEF\xBB\xBF" + written(rows, {';', false, true, "\r\n"}, [&](std::size_t) {
             return std::string(rows[0].size() - 1, ';') + "\r\n";
         })},
        {"tabs", written(rows, {'\t', false, false, "\n"})},
        {"tabs, every field quoted, after a byte order mark", "\xEF\xBB\xBF" + written(rows, {'\t', true, false, "\n"})},
    };
    const std::string vor = std::to_string(world_.vor);
    const std::string ndb = std::to_string(world_.ndb);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        const support::PatchResult r = patch(form.edits);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, vor + " vor name: \"ALDERMOOR\" -> \"ALDERMORE\"\n" + ndb +
                             " ndb frequency_khz: 344.5 -> 345.5\n");
        // The export of the patched world, read back, differs from the
        // world's own in those two values (and the two records' digests).
        const support::ExportResult old_rows = support::export_in_process("jsonl", {world_path_});
        const support::ExportResult new_rows = support::export_in_process("jsonl", {dir_ + "/out.scx"});
        nlohmann::json expected = support::rows_from("jsonl", old_rows.out);
        nlohmann::json got = support::rows_from("jsonl", new_rows.out);
        ASSERT_EQ(got.size(), expected.size());
        expected[0]["name"] = "ALDERMORE";
        expected[2]["frequency_khz"] = 345.5;
        for (std::size_t i = 0; i < got.size(); ++i) {
            got[i].erase("file");
            expected[i].erase("file");
            EXPECT_EQ(got[i]["digest"] != expected[i]["digest"], i == 0 || i == 2) << i;
            got[i].erase("digest");
            expected[i].erase("digest");
        }
        EXPECT_EQ(got, expected);
    }
    // A comma is a number's decimal point in a ';' file alone: in a file of
    // tabs "345,5" is no number, as the manual says.
    auto comma_rows = rows;
    comma_rows[3][frequency] = "345,5";
    const support::PatchResult tabbed = patch(written(comma_rows, {'\t', false, false, "\n"}));
    EXPECT_EQ(tabbed.status, 4) << tabbed.err;
    EXPECT_NE(tabbed.err.find("frequency_khz"), std::string::npos) << tabbed.err;
    EXPECT_NE(tabbed.err.find("345,5"), std::string::npos) << tabbed.err;
}

// A value that differs from the export's but is stored as the record holds
// it changes nothing and is told once for its field, with its lines; a
// latitude past the poles is refused unless the record lies there already
// and the value is stored as it holds it.
TEST_F(PatchSpreadsheet, ValuesThatRoundToWhatIsStoredAreTold) {
    const std::string ndb = std::to_string(world_.ndb);
    const std::string vor = std::to_string(world_.vor);
    // 300 m read back are 984 ft; 985 ft are 300.2 m. The NDB's latitude
    // is 50.00000005714416, stored as a coordinate of 180/2^24 degrees a
    // step: 50.00000006 is the same coordinate.
    const support::PatchResult r = patch("offset,kind,elevation_ft,latitude_deg,name\n" + ndb +
                                         ",ndb,985,50.00000006,\n" + vor + ",vor,,,ALDERMOOR  \n" + ndb +
                                         ",ndb,985,,\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(support::read_file(dir_ + "/out.scx") == before_);
    const std::string edits = "worldpatch: " + dir_ + "/edits.csv: ";
    EXPECT_EQ(r.err, edits + "3 rows carry no digest and were matched to their records by offset and kind alone\n" +
                         edits +
                         "name: 1 value rounds to what its record holds and changes nothing (blanks that end a text "
                         "are not stored): line 3\n" +
                         edits +
                         "latitude_deg: 1 value rounds to what its record holds and changes nothing (a position is "
                         "stored as a 24-bit coordinate): line 2\n" +
                         edits +
                         "elevation_ft: 1 value rounds to what its record holds and changes nothing (an elevation "
                         "is stored in whole metres): line 2\n");

    // A station beyond the pole, as the coordinate can hold it.
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    const std::uint32_t at = w.position();
    w.vor(fixture::Station{"VPP", "PAST THE POLE", fixture::latitude_value(120), fixture::longitude_value(5), 10});
    w.brk();
    const std::string path = dir_ + "/pole.scx";
    w.write_to(path);
    const support::ExportResult exported = support::export_in_process("jsonl", {path});
    const double latitude = support::rows_from("jsonl", exported.out)[0]["latitude_deg"].get<double>();
    ASSERT_GT(latitude, 119.99);
    worldpatch::PatchOptions options;
    options.world = path;
    options.edits = dir_ + "/edits.csv";
    options.output = dir_ + "/out.scx";
    const std::string row = "offset,kind,latitude_deg\n" + std::to_string(at) + ",vor,";
    char kept[32];
    std::snprintf(kept, sizeof kept, "%.14g", latitude);
    support::PatchResult p = support::patch_in_process(options, row + kept + "\n");
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_NE(p.err.find("latitude_deg: 1 value rounds"), std::string::npos) << p.err;
    for (const char* beyond : {"121", "90.5", "-90.001"}) {
        p = support::patch_in_process(options, row + beyond + "\n");
        EXPECT_EQ(p.status, 4) << beyond;
        EXPECT_NE(p.err.find(":2: vor " + std::to_string(at) + ": latitude_deg " + beyond + ": a latitude is -90 to 90"),
                  std::string::npos)
            << p.err;
    }
    p = support::patch_in_process(options, row + "89.5\n");
    EXPECT_EQ(p.status, 0) << p.err;
    // The poles themselves: stored as the nearest value that reads back
    // within them, so that the maps (GeoJSON here, GPX and KML alike) keep
    // the station.
    for (const double pole : {90.0, -90.0}) {
        SCOPED_TRACE(pole);
        p = support::patch_in_process(options, row + (pole > 0 ? "90" : "-90") + "\n");
        ASSERT_EQ(p.status, 0) << p.err;
        const double stored =
            support::rows_from("jsonl", support::export_in_process("jsonl", {dir_ + "/out.scx"}).out)[0]["latitude_deg"]
                .get<double>();
        EXPECT_LE(std::fabs(stored), 90.0);
        // Within one step of the coordinate (180 / 2^23 degrees with the
        // latitude factor) of the pole.
        EXPECT_GT(std::fabs(stored), 90.0 - 2e-5);
        EXPECT_EQ(stored > 0, pole > 0);
        const nlohmann::json map =
            nlohmann::json::parse(support::export_in_process("geojson", {dir_ + "/out.scx"}).out);
        EXPECT_FALSE(map.at("features").at(0).at("geometry").is_null()) << map;
    }
}

}  // namespace

namespace {

// The sample's export as a spreadsheet saves it: every number to 15
// significant digits, as a spreadsheet holds them.
struct SampleAt15Digits {
    std::vector<CsvRow> rows;
    std::size_t cut = 0;  // numbers that lost digits
};

SampleAt15Digits sample_at_15_digits(const std::string& world) {
    const support::ExportResult exported = support::export_in_process("csv", {world});
    EXPECT_EQ(exported.status, 0) << exported.err;
    SampleAt15Digits sample{support::read_csv(exported.out), 0};
    for (std::size_t r = 1; r < sample.rows.size(); ++r) {
        for (std::size_t i = 5; i <= 10; ++i) {  // latitude_deg to course_deg
            std::string& field = sample.rows[r][i];
            if (field.empty()) continue;
            char digits[40];
            std::snprintf(digits, sizeof digits, "%.15g", std::stod(field));
            if (field != digits) ++sample.cut;
            field = digits;
        }
    }
    return sample;
}

}  // namespace

// A number that differs from the export's only past its 15th significant
// digit is the record's own: the sample's export saved at 15 digits goes
// back silently, as the unedited export does.
TEST_F(PatchSpreadsheet, TheSampleSavedAt15DigitsGoesBackSilently) {
    const std::string sample = dir_ + "/WORLD3.SCX";
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/WORLD3.SCX", sample);
    const SampleAt15Digits saved = sample_at_15_digits(sample);
    ASSERT_GT(saved.cut, 100u);
    worldpatch::PatchOptions options;
    options.world = sample;
    options.edits = dir_ + "/edits.csv";
    options.in_place = true;
    const support::PatchResult r = support::patch_in_process(options, written(saved.rows, Writing{}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(support::read_file(sample) == support::read_file(std::string(EXAMPLES_DIR) + "/WORLD3.SCX"));
}

// Values cut to fewer digits still round to what their records hold, and
// are told: the note names the first ten lines and counts the others.
TEST_F(PatchSpreadsheet, TheNoteOfRoundedValuesNamesTenLines) {
    const std::string sample = dir_ + "/WORLD3.SCX";
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/WORLD3.SCX", sample);
    std::vector<CsvRow> rows = sample_at_15_digits(sample).rows;
    // Ten decimals of a latitude are a thousandth of a coordinate's step.
    std::size_t cut = 0;
    for (std::size_t r = 1; r < rows.size() && cut < 14; ++r) {
        std::string& latitude = rows[r][5];
        if (latitude.empty() || latitude.size() - latitude.find('.') < 13) continue;
        char digits[40];
        std::snprintf(digits, sizeof digits, "%.10f", std::stod(latitude));
        latitude = digits;
        ++cut;
    }
    ASSERT_EQ(cut, 14u);
    worldpatch::PatchOptions options;
    options.world = sample;
    options.edits = dir_ + "/edits.csv";
    options.dry_run = true;
    const support::PatchResult r = support::patch_in_process(options, written(rows, Writing{}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string note = "latitude_deg: 14 values round to what their records hold and change nothing (a position "
                             "is stored as a 24-bit coordinate): lines ";
    const std::size_t at = r.err.find(note);
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::string lines = r.err.substr(at + note.size(), r.err.find('\n', at) - at - note.size());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ','), 9) << lines;
    EXPECT_TRUE(lines.ends_with(" and 4 more")) << lines;
}
