// What worlddiff writes, read back with real parsers: nothing for two equal
// worlds; the review's lines; the edits as CSV (the strict reader) and JSON
// Lines (nlohmann-json) with OLD's offsets and digests and NEW's values;
// every byte a text can hold, escaped in every format; damaged and foreign
// files, with their statuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "encoding/valid_utf8.hpp"
#include "print/output.hpp"
#include "diff_report/change_text.hpp"
#include "diff_report/text_report.hpp"
#include "support/csv_reader.hpp"
#include "support/diff_in_process.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "worlddiff/diff_worlds.hpp"

namespace {

using difftest::Broadcast;
using difftest::station;
using difftest::WorldDescription;
using worlddiff::DiffFormat;

// Html is not in this list: the tests that loop over it expect plain output, and the page is read
// on its own in ThePageHasAnArrowForEveryStationMoved.
constexpr DiffFormat kFormats[] = {DiffFormat::text, DiffFormat::csv, DiffFormat::jsonl};

// Each test gets a fresh temporary directory, made before it and removed with all its content
// afterwards, so tests may reuse names such as a.scx. The usual path is sample(), edited or not,
// through write() to a file, then diff_in_process on two such paths.
class DiffReport : public ::testing::Test {
protected:
    void SetUp() override { dir_ = support::make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the full path, so that a call can stand directly as an argument of diff_in_process.
    // A second call with the same name in one test would aim at the same file, hence a separate
    // name for each side.
    std::string write(const std::string& name, const WorldDescription& d) {
        const std::string path = dir_ + "/" + name;
        difftest::build(d).write_to(path);
        return path;
    }

    // Six records covering all four kinds. The tests count on this order and number: in an export,
    // rows 0 to 2 are the VORs, row 3 the NDB, row 4 the placement and row 5 the broadcast. The
    // VOR records start at offsets 133, 177 and 221, being 44 bytes each. Adding a record here
    // shifts the expected summaries, row indices and offsets below.
    static WorldDescription sample() {
        WorldDescription d;
        d.vors = {station("VAA", "ALDERMOOR", 51.2, -1.5), station("VBB", "BRENTHAVEN", 5, 55),
                  station("VCC", "CALDERFORD", 60, -151)};
        d.ndbs = {station("NAA", "ALDERMOOR", 44.5, -17.9)};
        d.placements = {"Welcome to Aldermoor"};
        d.broadcasts = {{0x19, 0x75, "ALDERMOOR Information Foxtrot"}};
        return d;
    }

    std::string dir_;
};

TEST_F(DiffReport, EqualWorldsWriteNothing) {
    const std::string a = write("a.scx", sample());
    const std::string copy = write("copy.scx", sample());
    for (const DiffFormat format : kFormats) {
        // The first pair is two files of equal content at different paths, so a differing path
        // must not count as a change; the second is one path given twice.
        for (const auto& [old_path, new_path] : {std::pair(a, copy), std::pair(a, a)}) {
            const support::DiffResult r = support::diff_in_process(old_path, new_path, format);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST_F(DiffReport, TheReviewLine) {
    WorldDescription b = sample();
    // The latitude goes up by 0.05 degrees, which at 60 NM to the degree is the 3.0 NM expected
    // below.
    b.vors[0] = station("VAA", "ALDERMORE", 51.25, -1.5);
    // With no NDB left, build() leaves out the whole section and the later records move to other
    // offsets. The placement and the broadcast must still pair by their content, which together
    // with VBB and VCC makes the 4 unchanged.
    b.ndbs.clear();
    b.broadcasts.push_back({0x20, 0x00, "NEW \"quoted\" Information"});
    const support::DiffResult r = support::diff_in_process(write("a.scx", sample()), write("b.scx", b));
    EXPECT_EQ(r.status, 1);
    // Only the leading digits of the coordinates are fixed, since a degree value passes through
    // the world's own coordinate encoding and need not come back as exactly 51.2. The first VOR's
    // offset, 133, is the 128 bytes of header and 5 of channel table. The quotes inside the
    // broadcast's text must arrive with a backslash before each.
    const std::regex expected(
        "~ vor VAA \\(offset 133\\): name \"ALDERMOOR\" -> \"ALDERMORE\"; latitude_deg 51\\.[\\d]+ -> 51\\.2[\\d]+ "
        "\\(moved 3\\.0 NM\\)\n"
        "- ndb NAA \\(offset \\d+\\): name \"ALDERMOOR\"; latitude_deg 44\\.[\\d]+; longitude_deg -17\\.[\\d]+; "
        "elevation_m 100; elevation_ft 328; frequency_khz 344\\.5\n"
        "\\+ atis 120\\.00 \\(offset \\d+\\): frequency_khz 120000; text \"NEW \\\\\"quoted\\\\\" Information\"\n"
        "1 changed, 1 added, 1 removed, 4 unchanged\n");
    // regex_match needs the whole output to fit, so an extra line, a missing one or another order
    // of the lines fails too.
    EXPECT_TRUE(std::regex_match(r.out, expected)) << r.out;
}

// The cases sit on the edges of the grouping: 999 takes no comma, 1000 the first one, 10388 has a
// leading group of two digits, and the largest 64-bit value needs 20 digits and 6 commas.
TEST(DiffCount, ThousandsSeparated) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {10388, "10,388"}, {1234567, "1,234,567"},
        {18446744073709551615u, "18,446,744,073,709,551,615"}};
    for (const auto& [count, text] : cases) {
        const support::TempFile file;
        {
            // The inner block ends the Output's life before the file is read back, so the content
            // is not checked while the writer may still hold some of it.
            print::Output out(file.file());
            worlddiff::write_count(out, count);
        }
        EXPECT_EQ(file.content(), text);
    }
}

TEST_F(DiffReport, TheEditsNameOldsRecordsWithNewsValues) {
    WorldDescription a = sample();
    WorldDescription b = sample();
    // The insertion makes NEW's order VXX, VAA, VBB, VCC, so index 2 below is VBB. It stands at
    // offset 177 in OLD and 221 in NEW, which lets the test tell whose offset an edit carries. The
    // comma in its new name makes the CSV quote the field.
    b.vors.insert(b.vors.begin(), station("VXX", "INSERTED", 0, 0));
    b.vors[2].name = "BRENT, HAVEN";  // VBB, its offset moved on
    b.vors.pop_back();                  // VCC: the later sections stay put
    // No text in OLD equals the empty one, so this placement can pair only by its offset. That
    // works because one VOR came and one went: three records of 44 bytes on both sides leave the
    // placement where it was.
    b.placements = {""};
    const std::string old_path = write("a.scx", a);
    const std::string new_path = write("b.scx", b);
    const support::DiffResult csv = support::diff_in_process(old_path, new_path, DiffFormat::csv);
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.err, "worlddiff: 1 added and 1 removed records are not in the edits; see the text output\n");
    const support::DiffResult jsonl = support::diff_in_process(old_path, new_path, DiffFormat::jsonl);
    EXPECT_EQ(jsonl.err, csv.err);
    for (const std::string form : {"csv", "jsonl"}) {
        SCOPED_TRACE(form);
        // Each form against the export in the same form.
        const nlohmann::json old_rows = support::rows_from(form, support::export_in_process(form, {old_path}).out);
        const nlohmann::json new_rows = support::rows_from(form, support::export_in_process(form, {new_path}).out);
        const nlohmann::json rows = support::rows_from(form, form == "csv" ? csv.out : jsonl.out);
        ASSERT_EQ(rows.size(), 2u) << rows.dump();
        // OLD's VBB (second) with NEW's (third) values; the VOR's frequency
        // is the channel's and left out.
        nlohmann::json want = new_rows[2];
        // An edit has to find its record in OLD, so the three fields that locate and identify it
        // come from OLD's row, while the rest of the expected row is NEW's.
        for (const char* key : {"file", "offset", "digest"}) want[key] = old_rows[1][key];
        want["frequency_khz"] = nullptr;
        EXPECT_EQ(rows[0], want);
        // The placement's empty text is an empty text, not a value kept.
        EXPECT_EQ(rows[1]["text"], "");
        // Row 4 of OLD's export is the placement, after three VORs and one NDB.
        EXPECT_EQ(rows[1]["offset"], old_rows[4]["offset"]);
    }
    // Looked for in the raw bytes, because the quotes are what set an empty text apart from a
    // field left blank, as the VOR's frequency is.
    EXPECT_NE(csv.out.find(",\"\",x"), std::string::npos) << csv.out;
}

TEST_F(DiffReport, ChangesWorldpatchCannotWriteAreCounted) {
    WorldDescription a = sample();
    fixture::WorldBuilder old_world = difftest::build(a);
    // The same world with VBB filed under channel 1: another frequency.
    fixture::WorldBuilder new_world;
    // The channel table now spans two channels. VCC follows VBB into channel 1, so two stations go
    // from 108000 to 108050 kHz while VAA stays on channel 0. The NDB, the placement and the
    // broadcast are not written at all, which gives the 3 removed records counted below.
    new_world.vor_section(0, 1).run_starts_here(0);
    new_world.vor(a.vors[0]);
    new_world.brk();
    new_world.run_starts_here(1);
    new_world.vor(a.vors[1]);
    new_world.vor(a.vors[2]);
    new_world.brk();
    const std::string old_path = dir_ + "/a.scx";
    const std::string new_path = dir_ + "/b.scx";
    old_world.write_to(old_path);
    new_world.write_to(new_path);
    const support::DiffResult text = support::diff_in_process(old_path, new_path);
    EXPECT_NE(text.out.find("frequency_khz 108000 -> 108050"), std::string::npos) << text.out;
    const support::DiffResult csv = support::diff_in_process(old_path, new_path, DiffFormat::csv);
    EXPECT_EQ(csv.status, 1);
    // With no change that can be written, the CSV is wholly empty, without even a header line,
    // though the status still reports a difference.
    EXPECT_EQ(csv.out, "");
    EXPECT_EQ(csv.err,
              "worlddiff: 0 added and 3 removed records, and changes to 2 records that worldpatch cannot write, are "
              "not in the edits; see the text output\n");
}

// Every byte but zero in names, identifiers and texts on both sides.
TEST_F(DiffReport, HostileBytesAreEscapedInEveryFormat) {
    std::string all;
    // The counter is an int because an 8-bit type could never reach 256 and the loop would not
    // end.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    WorldDescription a;
    WorldDescription b;
    // Steps of 24 over 255 bytes give 11 stations, the last with a name of 15 bytes. Identifiers
    // are the same on both sides and differ between stations, so each station pairs with itself.
    for (std::size_t at = 0; at < all.size(); at += 24) {
        const std::string name = all.substr(at, 24);
        const std::string ident = all.substr(at, 5);
        a.vors.push_back(station(ident, name, 1, static_cast<double>(at)));
        // The name reversed holds the same bytes in another order, so it differs from OLD's and
        // both sides of the change must be escaped.
        b.vors.push_back(station(ident, std::string(name.rbegin(), name.rend()), 1, static_cast<double>(at)));
    }
    // The first placement is equal on both sides and must not show up; only the second is a
    // change.
    a.placements = {all.substr(0, 200), all.substr(55)};
    b.placements = {all.substr(0, 200), std::string(all.rbegin(), all.rend())};
    a.broadcasts = {{0x20, 0x00, all.substr(0, 127)}};
    b.broadcasts = {{0x20, 0x00, all.substr(1, 126)}};
    const std::string old_path = write("a.scx", a);
    const std::string new_path = write("b.scx", b);

    const support::DiffResult text = support::diff_in_process(old_path, new_path);
    EXPECT_EQ(text.status, 1);
    // Output that passes through valid_utf8 unaltered was already valid, whatever bytes the names
    // held.
    EXPECT_EQ(encoding::valid_utf8(text.out), text.out);
    // One line a record: every line end is one the review wrote.
    std::size_t changed = a.vors.size() + 2;
    // Eleven stations, one placement and one broadcast make 13 changed records, plus the summary
    // line: 14 line ends. A raw line feed from a name would raise the count.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), static_cast<long>(changed + 1)) << text.out;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would
    // wrongly compare as below 0x20.
    for (const char c : text.out) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n');

    const support::DiffResult csv = support::diff_in_process(old_path, new_path, DiffFormat::csv);
    EXPECT_EQ(support::rows_from_csv(csv.out).size(), changed);
    const support::DiffResult jsonl = support::diff_in_process(old_path, new_path, DiffFormat::jsonl);
    const nlohmann::json rows = support::rows_from_jsonl(jsonl.out);
    ASSERT_EQ(rows.size(), changed);
    const nlohmann::json new_rows = support::rows_from_jsonl(support::export_in_process("jsonl", {new_path}).out);
    for (std::size_t i = 0; i < a.vors.size(); ++i) EXPECT_EQ(rows[i]["name"], new_rows[i]["name"]);
}

// The page's arrows, from its embedded data read as JSON: one for each
// station whose place changed, whichever coordinate it was.
TEST_F(DiffReport, ThePageHasAnArrowForEveryStationMoved) {
    // One station moves in latitude only and one in longitude only, so a check of a single
    // coordinate would miss an arrow. STILL and RENAMED keep their places and must get none.
    WorldDescription a;
    a.vors = {station("VAA", "NORTH", 50, 5), station("VBB", "EAST", 50, 6), station("VCC", "STILL", 50, 7),
              station("VDD", "RENAMED", 50, 8)};
    WorldDescription b = a;
    b.vors[0] = station("VAA", "NORTH", 50.2, 5);
    b.vors[1] = station("VBB", "EAST", 50, 6.2);
    b.vors[3].name = "RENAMED AGAIN";
    const support::DiffResult r =
        support::diff_in_process(write("a.scx", a), write("b.scx", b), DiffFormat::html);
    ASSERT_EQ(r.status, 1) << r.err;
    const std::string open = "<script type=\"application/json\" id=\"data\">";
    const std::size_t begin = r.out.find(open);
    ASSERT_NE(begin, std::string::npos);
    // The data is taken up to the first closing tag, so such a tag left unescaped inside it would
    // cut the JSON short and make the parse throw.
    const std::size_t end = r.out.find("</script>", begin);
    const nlohmann::json data = nlohmann::json::parse(r.out.substr(begin + open.size(), end - begin - open.size()));
    const nlohmann::json& arrows = data.at("diff").at("arrows");
    // The arrows lie in one flat array of five numbers each, so two arrows make 10. Indices 2 and
    // 4 are the first arrow's old and new latitude, 6 and 8 the second arrow's old and new
    // longitude.
    ASSERT_EQ(arrows.size(), 10u) << arrows;
    // Per arrow its record, then the old and the new longitude and latitude.
    EXPECT_NEAR(arrows[2].get<double>(), 50, 1e-5);
    EXPECT_NEAR(arrows[4].get<double>(), 50.2, 1e-5);
    EXPECT_NEAR(arrows[6].get<double>(), 6, 1e-5);
    EXPECT_NEAR(arrows[8].get<double>(), 6.2, 1e-5);
}

TEST_F(DiffReport, DamagedFilesAreComparedAsFarAsTheyGo) {
    WorldDescription a = sample();
    a.ndbs.push_back(station("NBB", "BRENTHAVEN", 10, 10));
    const std::string old_path = write("a.scx", a);
    // NEW cut short inside its second NDB record: the first stays.
    fixture::WorldBuilder cut = difftest::build(a);
    // Header, channel table, three VOR records, the 9 bytes between the last of them and the first
    // NDB record, and that record's 42 bytes: 128 + 5 + 132 + 9 + 42 = 316. The cut at 336 leaves
    // 20 bytes of the second NDB.
    const std::uint32_t second_ndb = 128 + 5 + 3 * 44 + 9 + 42;
    cut.truncate(second_ndb + 20);
    const std::string new_path = dir_ + "/cut.scx";
    cut.write_to(new_path);
    for (const DiffFormat format : kFormats) {
        const support::DiffResult r = support::diff_in_process(old_path, new_path, format);
        // Damage outranks difference: the status is 2, not the 1 of worlds that merely differ,
        // although the comparison is still written.
        EXPECT_EQ(r.status, 2);
        // Only the first line of the messages is compared, as others may follow it. If there were
        // no line end, find would give npos, npos + 1 wraps to 0, and the empty string would fail
        // the comparison.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
                  "worlddiff: " + new_path + ": NDB section, offset " + std::to_string(second_ndb) +
                      ": record cut short by the end of the file\n");
        if (format == DiffFormat::text) {
            EXPECT_NE(r.out.find("- ndb NBB (offset " + std::to_string(second_ndb) + ")"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("- placement"), std::string::npos);
            // OLD has seven records. The three VORs and the first NDB survive in NEW; the second
            // NDB, the placement and the broadcast lie at or beyond the cut and count as removed.
            EXPECT_TRUE(r.out.ends_with("0 changed, 0 added, 3 removed, 4 unchanged\n")) << r.out;
        }
    }
    // Damaged on both sides alike, at two paths: no difference, yet trouble.
    const std::string copy_path = dir_ + "/cut copy.scx";
    cut.write_to(copy_path);
    const support::DiffResult both = support::diff_in_process(new_path, copy_path, DiffFormat::text);
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.out.find("- "), std::string::npos) << both.out;
    EXPECT_EQ(both.out.find("+ "), std::string::npos) << both.out;
    EXPECT_EQ(both.err.substr(0, both.err.find('\n') + 1),
              "worlddiff: " + new_path + ": NDB section, offset " + std::to_string(second_ndb) +
                  ": record cut short by the end of the file\n");
    EXPECT_NE(both.err.find("worlddiff: " + copy_path + ": NDB section"), std::string::npos) << both.err;
    // One path twice is one file: nothing to compare, and it opens.
    EXPECT_EQ(support::diff_in_process(new_path, new_path, DiffFormat::text).status, 0);
}

TEST_F(DiffReport, FilesThatAreNoWorlds) {
    const std::string world = write("a.scx", sample());
    const std::string short_file = dir_ + "/short.scx";
    support::write_bytes(short_file, std::vector<std::uint8_t>(60, 0x41));
    std::string text_bytes;
    // Each line is 41 bytes with its line end, so 40 of them make the 1640 bytes named in the
    // message.
    for (int i = 0; i < 40; ++i) text_bytes += "This is a line of a text file, no world.\n";
    const std::string text_file = dir_ + "/readme.txt";
    support::write_bytes(text_file, std::vector<std::uint8_t>(text_bytes.begin(), text_bytes.end()));
    // The bad file stands as NEW in one case and as OLD in others, so both sides are covered. The
    // directory's message stops after "cannot open: ", leaving the system's reason open, which is
    // why the check below is starts_with.
    const struct {
        std::string old_path, new_path, message;
    } cases[] = {
        {world, short_file, "worlddiff: " + short_file + ": not a world file (no section starts within its 60 bytes)\n"},
        {text_file, world, "worlddiff: " + text_file + ": not a world file (no section starts within its 1640 bytes)\n"},
        {dir_ + "/missing.scx", world, "worlddiff: " + dir_ + "/missing.scx: cannot open: No such file or directory\n"},
        {dir_, world, "worlddiff: " + dir_ + ": cannot open: "},
        {"-", "-", "worlddiff: standard input ('-') may be named only once\n"},
    };
    for (const auto& c : cases) {
        for (const DiffFormat format : kFormats) {
            SCOPED_TRACE(c.old_path + " " + c.new_path);
            const support::DiffResult r = support::diff_in_process(c.old_path, c.new_path, format);
            EXPECT_EQ(r.status, 2);
            EXPECT_TRUE(r.err.starts_with(c.message)) << r.err;
            // Nothing compared: no review, no edits, no page.
            EXPECT_EQ(r.out, "");
        }
    }
}

}  // namespace
