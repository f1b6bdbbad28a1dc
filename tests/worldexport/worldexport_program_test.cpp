// worldexport end to end: the command line, usage errors, several files,
// and an output that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture/sample_worlds.hpp"
#include "fixture/world_builder.hpp"
#include "support/csv_reader.hpp"
#include "support/export_rows.hpp"
#include "support/program_test.hpp"

namespace {

using fixture::WorldBuilder;
using support::ProgramTest;

using Worldexport = ProgramTest;

// The smallest world that holds both kinds of record: one station, VA, and one ATIS text, in that
// order. Tests below rely on this: formats that hold texts must give two rows with VA first, and
// formats of positions give one feature. A record added here changes those counts.
WorldBuilder small_world() {
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0).vor({"VA", "ALPHA", 0x100000, 0x200000, 300}).brk();
    w.atis_section().atis(0x27, 0x50, "Information Alpha").filler(2);
    return w;
}

TEST_F(Worldexport, UsageErrorsGoToStandardErrorWithStatusTwo) {
    // The file exists and can be read, so a status of 2 can come only from the arguments. A file
    // that cannot be opened ends in status 1 instead, as SeveralFilesAndTheWorstStatus shows.
    const std::string path = write(small_world());
    const std::vector<std::vector<std::string>> usages{
        {},                                // no path
        {"--format", "csv"},               // still no path
        {"--format", "xml", path},         // no such format
        {"--format=", path},               // an empty format
        {"--format"},                      // a format option without its value
        {"--bogus", path},                 // no such option
        {"-x", path},
    };
    for (const auto& args : usages) {
        // The arguments joined by blanks name the failing case in the trace; for the empty list
        // the label is empty too.
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const auto r = worldexport(args);
        EXPECT_EQ(r.status, 2);
        // A refused command line must leave standard output empty, so that a pipe or a redirected
        // file never receives part of an export. Only the presence of a message is checked here;
        // the wording is left to the tests of single errors.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST_F(Worldexport, AFileNameThatBeginsWithADashComesAfterTwoDashes) {
    // The returned path is ignored on purpose: the test needs the bare name, since a path with a
    // directory in front would not begin with a dash. The bare name works because the program runs
    // in the directory that write() fills.
    write(small_world(), "-dash.scx");
    const auto refused = worldexport({"-dash.scx"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "worldexport: unknown option '-dash.scx'; put -- before a file name that begins with -\n"
                           "worldexport --help tells the options and arguments\n");

    // Options are still read up to the two dashes, and what follows them is taken as a path even
    // though it begins with a dash. The file column must then show the name as given, without the
    // dashes that precede it.
    const auto r = worldexport({"--format", "jsonl", "--", "-dash.scx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const auto rows = support::rows_from_jsonl(r.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["file"], "-dash.scx");
    EXPECT_EQ(rows[0]["ident"], "VA");
}

TEST_F(Worldexport, HelpAndVersionOnStandardOutput) {
    auto r = worldexport({"--help"});
    EXPECT_EQ(r.status, 0);
    // Only fragments of the help are looked for, so its text may grow without breaking the test.
    EXPECT_NE(r.out.find("worldexport [OPTIONS] PATH..."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--format"), std::string::npos);
    EXPECT_EQ(r.err, "");
    r = worldexport({"--version"});
    EXPECT_EQ(r.status, 0);
    // PROJECT_VERSION has to be a string literal, because it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(r.out, "worldexport " PROJECT_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Worldexport, FormatsByNameDefaultCsv) {
    const std::string path = write(small_world(), "w.scx");
    const auto csv = worldexport({path});
    EXPECT_EQ(csv.status, 0);
    // Naming csv must give the same bytes as naming no format, which is what proves the default.
    // The jsonl runs below use the same comparison to show that --format=NAME and --format NAME
    // are one option.
    EXPECT_EQ(worldexport({"--format", "csv", path}).out, csv.out);
    EXPECT_EQ(support::rows_from_csv(csv.out).size(), 2u);

    const auto jsonl = worldexport({"--format=jsonl", path});
    EXPECT_EQ(jsonl.status, 0);
    EXPECT_EQ(worldexport({"--format", "jsonl", path}).out, jsonl.out);
    // The same records, whatever the format.
    EXPECT_EQ(support::as_format_shows("csv", support::rows_from_jsonl(jsonl.out)), support::rows_from_csv(csv.out));

    const auto geojson = worldexport({"--format", "geojson", path});
    EXPECT_EQ(geojson.status, 0);
    const auto features = support::rows_from_geojson(geojson.out);
    // Two records went in and one feature comes out: the ATIS text has no position, so GeoJSON has
    // no place for it.
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]["ident"], "VA");
}

// A file that fails must not stop the files after it, and the exit status is the worst of them
// all. The good file is named twice to show that a repeated path is exported again rather than
// merged.
TEST_F(Worldexport, SeveralFilesAndTheWorstStatus) {
    const std::string good = write(small_world(), "good.scx");
    WorldBuilder damaged;
    // No filler follows the placement, unlike in small_world(), so the file stops right where the
    // next record code should stand. Offset 159 in the message below is that end, and it moves if
    // the text "one" changes length.
    damaged.placement_section().placement("one");
    const std::string bad = write(damaged, "bad.scx");
    const auto r = worldexport({"--format", "jsonl", good, "missing.scx", bad, good});
    EXPECT_EQ(r.status, 1);
    // The messages come in the order of the arguments, each with the path as it was given: the
    // bare name for the missing file, the path from write() for the damaged one.
    EXPECT_EQ(r.err,
              "worldexport: missing.scx: cannot open: No such file or directory\n"
              "worldexport: " + bad + ": placement section, offset 159: end of the file where a record code was due\n");
    const auto rows = support::rows_from_jsonl(r.out);
    // Two rows from the good file, none from the missing one, one from the damaged one and two
    // from the good file again make five. The record read before the damage is kept, so row 2 is
    // the placement and row 4 the last ATIS text.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]["file"], good);
    EXPECT_EQ(rows[2]["file"], bad);
    EXPECT_EQ(rows[2]["text"], "one");
    EXPECT_EQ(rows[4]["kind"], "atis");
}

TEST_F(Worldexport, APathThatIsNotUtf8StillGivesJsonThatParses) {
#ifdef _WIN32
    // Windows hands the programs their paths in UTF-16, which becomes UTF-8
    // whole; the one name that does not, one with an unpaired surrogate
    // (its conversion is in port_test), wine cannot create.
    GTEST_SKIP() << "Windows paths come as UTF-16: no name the suite can make is other than UTF-8";
#endif
    // A file name in a code page of its own, as an old disk may hold.
    const std::string name = "caf\xE9.scx";
    write(small_world(), name);
    for (const char* format : {"jsonl", "geojson"}) {
        const auto r = worldexport({"--format", format, name});
        // A name that is not UTF-8 is no error: the file is opened by its original bytes, and only
        // the name shown in the output is changed.
        EXPECT_EQ(r.status, 0);
        const auto rows = support::rows_from(format, r.out);
        ASSERT_FALSE(rows.empty());
        // The byte E9 alone is not valid UTF-8, so it is replaced by U+FFFD, whose UTF-8 form is
        // EF BF BD. The characters around it stay.
        EXPECT_EQ(rows[0]["file"], "caf\xEF\xBF\xBD.scx");
    }
    // CSV shows the same text.
    const auto csv = support::rows_from_csv(worldexport({name}).out);
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv[0]["file"], "caf\xEF\xBF\xBD.scx");
}

// Stations about the 180th meridian, and texts.
WorldBuilder pacific_world() {
    using fixture::latitude_value;
    using fixture::longitude_value;
    // Laid out for the box 170,-50,-170,-30. VIN and NIN lie inside it, one on each side of the
    // meridian. VOT fails by longitude alone (160 is west of 170) and NNO by latitude alone (-20
    // is north of -30). The two texts bring the total to six records.
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    w.vor({"VIN", "INSIDE", latitude_value(-40), longitude_value(175), 10});
    w.vor({"VOT", "OUTSIDE", latitude_value(-40), longitude_value(160), 10}).brk();
    w.ndb_section();
    w.ndb({"NIN", "INSIDE", latitude_value(-45), longitude_value(-172), 10}, 0x0344, 0);
    w.ndb({"NNO", "NORTH", latitude_value(-20), longitude_value(178), 10}, 0x0345, 0);
    w.ndb_section_ends_here();
    w.placement_section().placement("Runway 09").filler(2);
    w.atis_section().atis(0x27, 0x50, "Information Alpha").filler(2);
    return w;
}

TEST_F(Worldexport, BboxKeepsTheStationsInsideAndNoTexts) {
    const std::string path = write(pacific_world(), "pacific.scx");
    // Without a box all six records appear, so the two rows expected below are the work of the
    // filter and not of a world that was read short.
    ASSERT_EQ(support::rows_from_csv(worldexport({path}).out).size(), 6u);
    for (const char* format : {"csv", "jsonl", "geojson", "geojsonseq", "html"}) {
        SCOPED_TRACE(format);
        // Across 180: WEST above EAST; the same box in either spelling.
        for (const std::vector<std::string>& bbox :
             {std::vector<std::string>{"--bbox", "170,-50,-170,-30"}, std::vector<std::string>{"--bbox=170,-50,-170,-30"}}) {
            // The box is one argument or two depending on its spelling, so the list is put
            // together from parts, with the path last.
            std::vector<std::string> args = {"--format", format};
            args.insert(args.end(), bbox.begin(), bbox.end());
            args.push_back(path);
            const auto r = worldexport(args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            const auto rows = support::rows_from(format, r.out);
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0]["ident"], "VIN");
            EXPECT_EQ(rows[1]["ident"], "NIN");
        }
    }
    // A box west of 180 only, its WEST negative.
    const auto r = worldexport({"--format", "jsonl", "--bbox", "-175,-50,-170,-40", path});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto rows = support::rows_from_jsonl(r.out);
    // NIN at -172 lies between -175 and -170, while VIN at 175 is on the other side of the
    // meridian. The value also begins with a minus sign and must still be taken as the value of
    // --bbox, not as another option.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ident"], "NIN");
}

TEST_F(Worldexport, AMalformedBboxOrPaperIsAUsageError) {
    const std::string path = write(pacific_world(), "pacific.scx");
    struct Case {
        std::vector<std::string> args;
        const char* names;  // what the message must quote
    };
    // The first five break the box in its count, order, range or number form; the last two name
    // paper sizes that svg does not accept. The paths are real, so the option alone is at fault.
    const std::vector<Case> cases = {
        {{"--bbox", "1,2,3", path}, "--bbox: 1,2,3: expected four numbers"},
        {{"--bbox=0,50,10,40", path}, "SOUTH 50 is above NORTH 40"},
        {{"--bbox", "0,-95,10,40", path}, "SOUTH -95 is beyond 90"},
        {{"--bbox", "0,0,200,10", path}, "EAST 200 is beyond 180"},
        {{"--bbox", "west,0,1,1", path}, "WEST is not a number: \"west\""},
        {{"--format", "svg", "--paper", "A5", path}, "A5"},
        {{"--format", "svg", "--paper", "letter", path}, "letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        const auto r = worldexport(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
    }
}

TEST_F(Worldexport, AnOutputThatCannotBeWrittenIsStatusOne) {
    const std::string path = write(small_world());
    for (const char* format : {"csv", "jsonl", "geojson"}) {
        // On Linux every write to /dev/full fails with "No space left on device". An output this
        // small may sit in a buffer until the end, so the program has to notice a failure of the
        // last flush as well and not report success.
        const auto r = worldexport({"--format", format, path}, {.cwd = "", .stdout_path = "/dev/full"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "worldexport: error writing standard output: No space left on device\n");
    }
}

// The formats of positions write no text: each run counts the texts it
// left out, by kind, as many as the CSV of the same files holds, and says
// nothing when it left none out.
TEST_F(Worldexport, FormatsOfPositionsCountTheTextsTheyLeaveOut) {
    write(fixture::sample_atis_world(), "texts.scx");
    write(fixture::sample_navaid_world(), "stations.scx");
    write(small_world(), "one text.scx");
    std::size_t placements = 0, atis = 0;
    for (const support::CsvRow& row : support::read_csv(worldexport({"texts.scx"}).out)) {
        // Column 1 is the kind, and each comparison adds 0 or 1. A header row adds nothing, since
        // its "kind" equals neither word.
        placements += row.at(1) == "placement";
        atis += row.at(1) == "atis";
    }
    // The message built below has its plural written in, so the sample must hold at least two
    // texts of each kind for it to be right.
    ASSERT_GT(placements, 1u);
    ASSERT_GT(atis, 1u);
    const std::string both = "worldexport: " + std::to_string(placements) + " placement and " +
                             std::to_string(atis) + " ATIS texts left out: a text has no position\n";
    for (const std::string format : {"geojson", "geojsonseq", "gpx", "kml"}) {
        SCOPED_TRACE(format);
        // The count covers the whole run: adding stations.scx, which holds no texts, leaves the
        // message the same. A single text takes the singular, and a kind with none left out is not
        // mentioned.
        const struct {
            std::vector<std::string> paths;
            std::string err;
        } cases[] = {
            {{"texts.scx"}, both},
            {{"stations.scx", "texts.scx"}, both},
            {{"one text.scx"}, "worldexport: 1 ATIS text left out: a text has no position\n"},
            {{"stations.scx"}, ""},
        };
        for (const auto& c : cases) {
            std::vector<std::string> args{"--format", format};
            args.insert(args.end(), c.paths.begin(), c.paths.end());
            const auto r = worldexport(args);
            // Leaving out texts is only a notice; the export still counts as a success.
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, c.err);
        }
        // A region keeps no texts in any format: nothing was left out by
        // the format.
        const auto region = worldexport({"--format", format, "--bbox", "-180,-90,180,90", "texts.scx"});
        EXPECT_EQ(region.err, "");
    }
    // The formats that hold texts leave none out.
    for (const std::string format : {"csv", "jsonl"}) {
        EXPECT_EQ(worldexport({"--format", format, "texts.scx"}).err, "");
    }
}

}  // namespace
