// Edits that are refused: each is told on standard error with the edits
// file's name, the line and the reason, the status is 4, and nothing is
// written: no OUT, WORLD as it was, no file left beside either. Then edits
// files made to hurt a reader: huge lines, bytes that are not UTF-8, zero
// bytes, quotes in the wrong places, numbers past a double, NaN, -0, deep
// nesting, and more refusals than anyone reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/one_of_each_world.hpp"
#include "support/patch_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

using support::FieldWorld;

class PatchRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = support::make_temp_dir();
        world_path_ = dir_ + "/world.scx";
        world_.w.write_to(world_path_);
        before_ = support::read_file(world_path_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The edits with @VOR@, @COURSE@, @NDB@, @PLACEMENT@ and @ATIS@ made
    // the offsets of those records.
    std::string with_offsets(std::string text) const {
        const std::pair<const char*, std::uint32_t> names[] = {{"@VOR@", world_.vor},
                                                               {"@COURSE@", world_.course},
                                                               {"@NDB@", world_.ndb},
                                                               {"@PLACEMENT@", world_.placement},
                                                               {"@ATIS@", world_.atis}};
        for (const auto& [name, offset] : names) {
            for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
                text.replace(at, std::strlen(name), std::to_string(offset));
            }
        }
        return text;
    }

    // Runs the edits, in place or to OUT, and checks that nothing was
    // written; returns the run.
    support::PatchResult refused(const std::string& edits, bool in_place) {
        worldpatch::PatchOptions options;
        options.world = world_path_;
        options.edits = dir_ + "/edits.txt";
        if (in_place) {
            options.in_place = true;
        } else {
            options.output = dir_ + "/out.scx";
        }
        const support::PatchResult r = support::patch_in_process(options, edits);
        EXPECT_EQ(r.status, 4) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(support::read_file(world_path_) == before_) << "the world was written";
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"edits.txt", "world.scx"}));
        EXPECT_TRUE(r.err.ends_with("worldpatch: edits refused; nothing written\n")) << r.err;
        return r;
    }

    FieldWorld world_;
    std::string dir_;
    std::string world_path_;
    std::string before_;
};

struct RefusalCase {
    const char* what;
    std::string edits;  // with @VOR@ and the like for offsets
    std::size_t line;
    const char* reason;  // a part of the message
};

const std::vector<RefusalCase> kRefusals = {
    // Which record.
    {"no record there", "offset,kind,name\n1,vor,X\n", 2, "the world holds no vor 1"},
    {"another kind there", "offset,kind,name\n@VOR@,ndb,X\n", 2, "no ndb"},
    {"no offset", "kind,name\nvor,X\n", 2, "no offset"},
    {"no kind", "{\"offset\":@VOR@,\"name\":\"X\"}\n", 1, "no kind"},
    {"unknown kind", "offset,kind,name\n@VOR@,VOR,X\n", 2, "kind \"VOR\" is not"},
    {"negative offset", "offset,kind,name\n-353,vor,X\n", 2, "offset \"-353\""},
    {"fractional offset", "{\"offset\":353.5,\"kind\":\"vor\"}\n", 1, "offset \"353.5\""},
    {"offset as a JSON string", "{\"offset\":\"@VOR@\",\"kind\":\"vor\"}\n", 1, "is not an offset"},
    // Fields the record does not have, or that are not edited here.
    {"a VOR's frequency", "offset,kind,frequency_khz\n@VOR@,vor,108100\n", 2, "channel it is filed under"},
    {"a course on a VOR without one", "offset,kind,course_deg\n@VOR@,vor,90\n", 2, "has no course"},
    {"an NDB's course", "offset,kind,course_deg\n@NDB@,ndb,90\n", 2, "a ndb record has no course_deg"},
    {"a placement's ident", "offset,kind,ident\n@PLACEMENT@,placement,X\n", 2, "no ident"},
    {"a placement's frequency", "offset,kind,frequency_khz\n@PLACEMENT@,placement,118000\n", 2, "no frequency_khz"},
    {"a station's text", "offset,kind,text\n@NDB@,ndb,hello\n", 2, "no text"},
    {"an ATIS elevation", "offset,kind,elevation_m\n@ATIS@,atis,5\n", 2, "no elevation_m"},
    // Values that cannot be encoded.
    {"ident too long", "offset,kind,ident\n@VOR@,vor,VABCDE\n", 2, "has 6 characters; the field holds 5"},
    {"name too long", "offset,kind,name\n@NDB@,ndb,ABCDEFGHIJKLMNOPQRSTUVWXY\n", 2, "the field holds 24"},
    {"a character code page 437 lacks", "offset,kind,name\n@VOR@,vor,\xE2\x82\xAC\n", 2, "U+20AC has no code page 437"},
    {"a zero character", "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":\"A\\u0000B\"}\n", 1, "U+0000"},
    {"latitude past the coordinate", "offset,kind,latitude_deg\n@VOR@,vor,151\n", 2, "a latitude the coordinate holds"},
    {"longitude past 180", "offset,kind,longitude_deg\n@VOR@,vor,-180.5\n", 2, "a longitude is -180 to 180"},
    {"latitude past the pole", "offset,kind,latitude_deg\n@VOR@,vor,-90.5\n", 2, "a latitude is -90 to 90"},
    {"negative elevation", "offset,kind,elevation_m\n@VOR@,vor,-1\n", 2, "0 to 65535 m"},
    {"elevation past 16 bits", "offset,kind,elevation_m\n@VOR@,vor,65536\n", 2, "0 to 65535 m"},
    {"fractional elevation", "offset,kind,elevation_m\n@VOR@,vor,12.5\n", 2, "whole metres"},
    {"feet past 16 bits", "offset,kind,elevation_ft\n@VOR@,vor,215100\n", 2, "0 to 65535 m"},
    {"metres and feet disagree", "offset,kind,elevation_m,elevation_ft\n@VOR@,vor,500,7000\n", 2,
     "disagree: 7000 ft is 2134 m"},
    {"course of 360", "offset,kind,course_deg\n@COURSE@,vor,360\n", 2, "0 to under 360"},
    {"negative course", "offset,kind,course_deg\n@COURSE@,vor,-1\n", 2, "0 to under 360"},
    {"NDB between tenths", "offset,kind,frequency_khz\n@NDB@,ndb,344.55\n", 2, "whole tenths"},
    {"NDB past its digits", "offset,kind,frequency_khz\n@NDB@,ndb,10000\n", 2, "0 to 9999.9 kHz"},
    {"ATIS between steps", "offset,kind,frequency_khz\n@ATIS@,atis,118105\n", 2, "whole steps of 10 kHz"},
    {"ATIS below the band", "offset,kind,frequency_khz\n@ATIS@,atis,99990\n", 2, "100000 to 199990"},
    {"ATIS text not ASCII", "offset,kind,text\n@ATIS@,atis,caf\xC3\xA9\n", 2, "ASCII only"},
    {"ATIS text too long", "offset,kind,text\n@ATIS@,atis," + std::string(40, 'A') + "\n", 2, "the record holds 39"},
    {"placement text too long", "offset,kind,text\n@PLACEMENT@,placement," + std::string(30, 'A') + "\n", 2,
     "the record holds 29"},
    // Values that do not parse.
    {"a word for a number", "offset,kind,latitude_deg\n@VOR@,vor,north\n", 2, "\"north\": not a number"},
    {"NaN in CSV", "offset,kind,latitude_deg\n@VOR@,vor,NaN\n", 2, "not a number"},
    {"inf in CSV", "offset,kind,latitude_deg\n@VOR@,vor,inf\n", 2, "not a number"},
    {"1e999 in CSV", "offset,kind,latitude_deg\n@VOR@,vor,1e999\n", 2, "out of the range of a double"},
    {"1e999 in JSON", "{\"offset\":@VOR@,\"kind\":\"vor\",\"latitude_deg\":1e999}\n", 1, "number overflow"},
    {"a plus sign", "offset,kind,latitude_deg\n@VOR@,vor,+5\n", 2, "not a number"},
    {"a blank before a number", "offset,kind,latitude_deg\n@VOR@,vor, 5\n", 2, "not a number"},
    {"a zero byte in a number", "offset,kind,latitude_deg\n@VOR@,vor,5" + std::string(1, '\0') + "1\n", 2, "not a number"},
    {"a JSON string for a number", "{\"offset\":@VOR@,\"kind\":\"vor\",\"elevation_m\":\"100\"}\n", 1,
     "elevation_m is a number, not a string"},
    {"a JSON number for a text", "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":5}\n", 1, "name is a text, not a number"},
    {"a JSON true", "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":true}\n", 1, "a true or false value"},
    // Columns and keys.
    {"unknown column", "offset,kind,nme\n@VOR@,vor,X\n", 1, "unknown column \"nme\""},
    {"column named twice", "offset,kind,name,name\n@VOR@,vor,X,Y\n", 1, "column name named twice"},
    {"unknown key", "{\"offset\":@VOR@,\"kind\":\"vor\",\"nme\":\"X\"}\n", 1, "unknown key \"nme\""},
    {"key given twice", "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":\"X\",\"name\":\"Y\"}\n", 1, "key name given twice"},
    // Rows that disagree about one record.
    {"two rows, two names", "offset,kind,name\n@VOR@,vor,X\n@VOR@,vor,Y\n", 3, "name \"Y\" where line 2 gives \"X\""},
    {"a row gives the value the file holds, another changes it",
     "{\"offset\":@NDB@,\"kind\":\"ndb\",\"frequency_khz\":344.5}\n"
     "{\"offset\":@NDB@,\"kind\":\"ndb\",\"frequency_khz\":345}\n",
     2, "frequency_khz 345 where line 1 gives 344.5"},
    // Malformed CSV.
    {"a quote inside a plain field", "offset,kind,name\n@VOR@,vor,AB\"C\n", 2, "a quote inside a field"},
    {"a quote never closed", "offset,kind,name\n@VOR@,vor,\"ABC\n\n\n", 2, "opened on line 2 is never closed"},
    {"text after a closing quote", "offset,kind,name\n@VOR@,vor,\"AB\"C\n", 2, "after the closing quote"},
    {"a lone carriage return", "offset,kind,name\r@VOR@,vor,X\n", 1, "carriage return"},
    {"too few fields", "offset,kind,name\n@VOR@,vor\n", 2, "2 fields where the header names 3"},
    {"bytes that are not UTF-8", "offset,kind,name\n@VOR@,vor,\xC3(\n", 2, "not valid UTF-8"},
    {"a name saved as Windows-1252", "offset,kind,name\n@VOR@,vor,Z\xFCrich\n", 2,
     "column \"name\" is not valid UTF-8 (saved as Windows-1252? save as UTF-8)"},
    {"a name saved as code page 437", "offset;kind;name\n@VOR@;vor;Z\x81rich \xB0\n", 2,
     "column \"name\" is not valid UTF-8 (saved as code page 437? save as UTF-8)"},
    // Files that are not the export's at all.
    {"UTF-16 with its byte order mark", std::string("\xFF\xFEo\0f\0f\0s\0e\0t\0\n\0", 16), 1,
     "the edits file is UTF-16 (little-endian), which worldpatch does not read: save it as UTF-8"},
    {"UTF-16 without one", std::string("\0o\0f\0f\0s\0e\0t\0\n", 14), 1, "UTF-16 (big-endian)"},
    {"a workbook", std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14), 1,
     "not the CSV or JSON Lines that worldexport writes: a binary file"},
    {"a text of other columns", "station;frequency\nALDERMOOR;108.2\n", 1,
     "not the CSV or JSON Lines that worldexport writes: the first line names none of its columns"},
    {"a ';' header with an unknown column", "offset;kind;nme\n@VOR@;vor;X\n", 1, "unknown column \"nme\""},
    {"a line after a quoted line end", "offset,kind,name\n@VOR@,vor,\"A\nB\"\n1,vor,X\n", 4, "no vor 1"},
    // Malformed JSON Lines.
    {"a cut object", "{\"offset\":@VOR@,\"kind\":\"vor\",\n", 1, "not JSON"},
    {"an object in the object", "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":{\"a\":1}}\n", 1, "an object inside"},
    {"an array for a line", "{\"offset\":@VOR@,\"kind\":\"vor\"}\n[1,2]\n", 2, "an array, where an object is due"},
    {"a single value for a line", "{\"offset\":@VOR@,\"kind\":\"vor\"}\n\"text\"\n", 2, "not a single value"},
    {"NaN in JSON", "{\"offset\":@VOR@,\"kind\":\"vor\",\"latitude_deg\":NaN}\n", 1, "not JSON"},
    {"bad UTF-8 in JSON", "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":\"\xFF\"}\n", 1, "not JSON"},
    {"a zero byte in a JSON line", "{\"offset\":@VOR@," + std::string(1, '\0') + "\"kind\":\"vor\"}\n", 1, "not JSON"},
    {"two objects on a line", "{\"offset\":@VOR@,\"kind\":\"vor\"}{}\n", 1, "not JSON"},
};

TEST_F(PatchRefusals, EachIsToldWithItsLineAndNothingIsWritten) {
    for (std::size_t i = 0; i < kRefusals.size(); ++i) {
        const RefusalCase& c = kRefusals[i];
        SCOPED_TRACE(c.what);
        const support::PatchResult r = refused(with_offsets(c.edits), i % 2 == 0);
        const std::string expected = "worldpatch: " + dir_ + "/edits.txt:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.err.rfind(expected, 0), 0u) << r.err;
        const std::string first_line = r.err.substr(0, r.err.find('\n'));
        EXPECT_NE(first_line.find(c.reason), std::string::npos) << r.err;
    }
}

// Every row that cannot be read, or that is refused, is told with its
// line, whatever went wrong before it; rows of empty fields are passed over.
TEST_F(PatchRefusals, EveryRefusedRowIsTold) {
    const std::string edits = with_offsets(
        "offset,kind,name\n"
        "@VOR@,vor,AB\"C\n"                          // 2: a quote inside a field
        "1,vor,X\n"                                  // 3: no record
        "@VOR@,vor,\"AB\"C\n"                        // 4: after the closing quote
        "@NDB@,ndb,GOOD\n"
        "@VOR@,vor\n"                                // 6: too few fields
        "@VOR@,vor,Z\xFCrich\n"                      // 7: not UTF-8
        ",,\n"
        "@COURSE@,vor,ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"  // 9: too long
        "@VOR@,VOR,X\n"                              // 10: no such kind
        "x,vor,X\r\r\n"                              // 11: a lone carriage return
        "@PLACEMENT@,placement,X\n"                  // 12: a placement has no name
        "2,ndb,X\n");                                // 13: no record
    for (const bool in_place : {false, true}) {
        const support::PatchResult r = refused(edits, in_place);
        std::vector<std::size_t> lines;
        std::istringstream told(r.err);
        const std::string head = "worldpatch: " + dir_ + "/edits.txt:";
        for (std::string line; std::getline(told, line);) {
            if (line.rfind(head, 0) == 0) lines.push_back(std::stoul(line.substr(head.size())));
        }
        EXPECT_EQ(lines, (std::vector<std::size_t>{2, 3, 4, 6, 7, 9, 10, 11, 12, 13})) << r.err;
    }
}

// One bad row among good ones refuses them all.
TEST_F(PatchRefusals, OneRefusedRowWritesNothingOfTheOthers) {
    const support::PatchResult r =
        refused(with_offsets("offset,kind,name\n@VOR@,vor,GOOD\n@NDB@,ndb,ALSO GOOD\n@COURSE@,vor,ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"),
                false);
    EXPECT_NE(r.err.find("edits.txt:4: "), std::string::npos) << r.err;
}

// What an edits file says is quoted in a message at a bounded length and
// without control characters, however long or strange it is.
TEST_F(PatchRefusals, HostileFilesGetShortPrintableMessages) {
    const std::string huge(2 << 20, 'N');
    const std::string brackets(100000, '[');
    const std::string braces(100000, '{');
    const std::string quotes(2 << 20, '"');
    const std::vector<std::string> hostile = {
        "offset,kind,name\n@VOR@,vor," + huge + "\n",
        "offset,kind,latitude_deg\n@VOR@,vor," + huge + "\n",
        "offset,kind,nam\x1B[2J" + huge + "\n",
        "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":\"" + huge + "\"}\n",
        "{\"offset\":@VOR@,\"kind\":\"vor\",\"\x1B[31m" + huge + "\":1}\n",
        "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":\"\x01\x1B[2J\"" + huge + "}\n",
        // (Each made from a named string: GCC 12 at -O3 warns falsely,
        // -Wrestrict, on a literal added to a temporary string.)
        std::string("{") + brackets + "\n",
        "{\"offset\":@VOR@,\"kind\":\"vor\",\"name\":" + braces + "\n",
        "offset,kind,name\n" + quotes + "\n",
    };
    for (const std::string& edits : hostile) {
        SCOPED_TRACE(edits.substr(0, 60));
        const support::PatchResult r = refused(with_offsets(edits), false);
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
            EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return c == '\x1B' || c == '\x01'; }), 0);
        }
    }
}

TEST_F(PatchRefusals, MoreRefusalsThanAreWorthReadingAreCounted) {
    std::string edits = "offset,kind,name\n";
    for (int i = 0; i < 20000; ++i) edits += "1,vor,X\n";
    const support::PatchResult r = refused(edits, true);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 102);
    EXPECT_NE(r.err.find("edits.txt: 19900 more refusals\n"), std::string::npos);
}

// -0 is zero; an empty file, or a header alone, changes nothing.
TEST_F(PatchRefusals, NegativeZeroAndEmptyFilesAreNoRefusals) {
    worldpatch::PatchOptions options;
    options.world = world_path_;
    options.edits = dir_ + "/edits.txt";
    options.output = dir_ + "/out.scx";
    for (const std::string& edits : {std::string(), std::string("\xEF\xBB\xBFoffset,kind,name\r\n\r\n"),
                                    std::string("\n\n  \n"), with_offsets("{\"offset\":@NDB@,\"kind\":\"ndb\",\"elevation_m\":300.0}\n")}) {
        const support::PatchResult r = support::patch_in_process(options, edits);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(support::read_file(*options.output) == before_);
    }
    const support::PatchResult r =
        support::patch_in_process(options, with_offsets("offset,kind,latitude_deg,elevation_m\n@NDB@,ndb,-0,-0\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string ndb = std::to_string(world_.ndb);
    EXPECT_EQ(r.out, ndb + " ndb latitude_deg: 50.00000005714416 -> 0 (moved 3002.0 NM)\n" + ndb +
                         " ndb elevation_m: 300 -> 0\n" + ndb + " ndb elevation_ft: 984 -> 0\n");
}

}  // namespace

namespace {

// A world whose VOR and NDB sections start at the same byte holds one
// record that both read; an edit of the VOR would change the NDB too, which
// no edit named, and is refused.
TEST(PatchSharedBytes, AnEditThatWouldChangeAnotherRecordIsRefused) {
    const std::string dir = support::make_temp_dir();
    fixture::WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    const std::uint32_t at = w.position();
    w.vor(fixture::Station{"VSH", "SHARED", 0, 0, 10});
    w.brk();
    w.header_u32(fixture::at::ndb_section_offset, at).header_u32(fixture::at::ndb_section_end, at + 1);
    const std::string path = dir + "/shared.scx";
    w.write_to(path);
    const std::string before = support::read_file(path);
    worldpatch::PatchOptions options;
    options.world = path;
    options.edits = dir + "/edits.csv";
    options.in_place = true;
    const std::string record = std::to_string(at);
    // The VOR's identifier lies where the NDB keeps its own, two bytes
    // further on: both records would change. (The VOR's name is safe to
    // edit: the NDB's name starts at the zero after the VOR's identifier.)
    support::PatchResult r = support::patch_in_process(options, "offset,kind,ident\n" + record + ",vor,XYZ\n");
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find(":2: vor " + record + ": the record shares its bytes with another record"), std::string::npos)
        << r.err;
    EXPECT_TRUE(support::read_file(path) == before);
    // Both elevations edited, each over bytes of the other: still refused.
    r = support::patch_in_process(options, "offset,kind,elevation_m\n" + record + ",vor,20\n" + record + ",ndb,20\n");
    EXPECT_EQ(r.status, 4) << r.out;
    EXPECT_TRUE(support::read_file(path) == before);
    // The NDB named too, by a row that leaves it as it is: the patcher holds
    // it, and must compare it as it was before the edit, not as the edited
    // bytes give it. So also with the edits read a row at a time against
    // every record (a file larger than a quarter of the world, padded with lines
    // of empty fields).
    const std::string both = "offset,kind,ident\n" + record + ",vor,XYZ\n" + record + ",ndb,\n";
    for (const std::string& edits : {both, both + std::string(before.size(), '\n')}) {
        r = support::patch_in_process(options, edits);
        EXPECT_EQ(r.status, 4) << r.out;
        EXPECT_NE(r.err.find(":2: vor " + record + ": the record shares its bytes with another record"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(support::read_file(path) == before);
    }
    r = support::patch_in_process(options, "offset,kind,name\n" + record + ",vor,RENAMED\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, record + " vor name: \"SHARED\" -> \"RENAMED\"\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
