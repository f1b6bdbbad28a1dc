// The records of a world file through every format: one table of expected
// records, each format's output read back with a real parser and compared
// with it value for value (doubles exactly: the shortest form must read
// back as the same double).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>

#include "fixture/world_builder.hpp"
#include "records/record_digest.hpp"
#include "support/export_in_process.hpp"
#include "support/export_rows.hpp"
#include "support/run_program.hpp"
#include "world/byte_digest.hpp"

namespace {

using fixture::Station;
using fixture::WorldBuilder;
using nlohmann::json;

constexpr double kLatitudeFactor = 0.8387152;

// A station at a position given as raw Coord24 values.
json station(const std::string& path, const char* kind, std::uint32_t offset, const char* ident, const char* name,
             double latitude, double longitude, int metres, int feet, json frequency, json course = nullptr) {
    return {{"file", path},          {"kind", kind},
            {"offset", offset},      {"ident", ident},
            {"name", name},          {"latitude_deg", latitude},
            {"longitude_deg", longitude}, {"elevation_m", metres},
            {"elevation_ft", feet},  {"frequency_khz", frequency},
            {"course_deg", course},  {"text", nullptr}, {"digest", nullptr}};
}

json text_record(const std::string& path, const char* kind, std::uint32_t offset, json frequency, const char* text) {
    return {{"file", path},          {"kind", kind},          {"offset", offset},       {"ident", nullptr},
            {"name", nullptr},       {"latitude_deg", nullptr}, {"longitude_deg", nullptr}, {"elevation_m", nullptr},
            {"elevation_ft", nullptr}, {"frequency_khz", frequency}, {"course_deg", nullptr}, {"text", text},
            {"digest", nullptr}};
}

class ExportRecords : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = support::make_temp_dir();
        path_ = dir_ + "/records.scx";
        build();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void build() {
        const std::string& p = path_;
        WorldBuilder w;
        // VOR: channels 198 to 200; the header names one channel past the
        // band, whose stations have no frequency.
        w.vor_section(198, 200).run_starts_here(198);
        json& e = expected_;
        e.push_back(station(p, "vor", w.position(), "CAF", "CAF\xC3\xA9 \xC3\x9C", 0x400000 / 8388608.0 * 180.0 * kLatitudeFactor,
                            90.0, 1000, 3281, 117900));
        w.vor({"CAF  ", "CAF\x82 \x9A", 0x400000, 0x400000, 1000});
        sealed(w);
        // A course of 0xF000 plus a correction of 0x2000 wraps to 0x1000,
        // a sixteenth of a turn.
        e.push_back(station(p, "vor", w.position(), "WRP", "FULL WIDTH NAME 24 BYTES", -180.0 * kLatitudeFactor,
                            -180.0, 0, 0, 117900, 22.5));
        w.course({"WRP", "FULL WIDTH NAME 24 BYTES", -0x800000, -0x800000, 0}, 0xF000, 0x2000);
        sealed(w);
        w.brk();
        e.push_back(station(p, "vor", w.position(), "OH", "O\"HARE, WEST", -1 / 8388608.0 * 180.0 * kLatitudeFactor,
                            0x7FFFFF / 8388608.0 * 180.0, 65535, 215010, nullptr));
        w.vor({"OH", "O\"HARE, WEST", -1, 0x7FFFFF, 65535});
        sealed(w);
        // A break after a station of the last channel ends the section.
        w.brk();

        // NDB: BCD kilohertz with tenths in the low nibble of the next byte.
        w.ndb_section();
        e.push_back(station(p, "ndb", w.position(), "NA", "PLAIN", 0.0, 0.0, 10, 33, 344.5));
        w.ndb({"NA", "PLAIN", 0, 0, 10}, 0x0344, 0x05);
        sealed(w);
        e.push_back(station(p, "ndb", w.position(), "NB", "KHZ DIGIT", 0.0, 0.0, 0, 0, nullptr));
        w.ndb({"NB", "KHZ DIGIT", 0, 0, 0}, 0x03A4, 0x05);
        sealed(w);
        e.push_back(station(p, "ndb", w.position(), "NC", "TENTHS DIGIT", 0.0, 0.0, 0, 0, nullptr));
        w.ndb({"NC", "TENTHS DIGIT", 0, 0, 0}, 0x0344, 0xFA);
        sealed(w);
        // The high nibble of the tenths byte is not part of the frequency.
        e.push_back(station(p, "ndb", w.position(), "", "", 0.0, 0.0, 0, 0, 1750.9));
        w.ndb({"", "", 0, 0, 0}, 0x1750, 0xF9);
        sealed(w);
        w.ndb_section_ends_here();

        // Placement texts are shown byte for byte, decoded from code page 437.
        w.placement_section();
        e.push_back(text_record(p, "placement", w.position(), nullptr, "Caf\xC3\xA9 \xE2\x96\x91 \xCF\x80"));
        w.placement("Caf\x82 \xB0 \xE3");
        sealed(w);
        e.push_back(text_record(p, "placement", w.position(), nullptr, ""));
        w.placement("");
        sealed(w);
        e.push_back(text_record(p, "placement", w.position(), nullptr,
                                "tab\there \"q\", back\\slash \x01\x1F\x7F line\r\nend"));
        w.placement("tab\there \"q\", back\\slash \x01\x1F\x7F line\r\nend");
        sealed(w);
        // A tail past the buffer's 256 bytes is read past, not kept: the
        // digest still covers every byte of the record.
        const std::string long_text(300, 'L');
        e.push_back(text_record(p, "placement", w.position(), nullptr, long_text.substr(0, 256).c_str()));
        w.placement(long_text);
        sealed(w);
        w.filler(2);

        // ATIS: 1uu.hh MHz in kHz; texts end at the first byte above 0x7F.
        w.atis_section();
        e.push_back(text_record(p, "atis", w.position(), 127500, "Information Alpha"));
        w.atis(0x27, 0x50, "Information Alpha");
        sealed(w);
        e.push_back(text_record(p, "atis", w.position(), nullptr, "bad digit"));
        w.atis(0x1A, 0x00, "bad digit");
        sealed(w);
        e.push_back(text_record(p, "atis", w.position(), 118050, "cut"));
        w.atis(0x18, 0x05, "cut\xB0here");
        sealed(w);
        e.push_back(text_record(p, "atis", w.position(), 100000, "lowest"));
        w.atis(0x00, 0x00, "lowest");
        sealed(w);
        w.filler(2);
        w.write_to(p);
    }

    // The last expected record ends where the builder now stands: its
    // digest is that of its bytes, from its code byte through its last.
    void sealed(const WorldBuilder& w) {
        json& last = expected_.back();
        const std::uint32_t start = last["offset"];
        world::ByteDigest digest;
        digest.add(w.bytes().data() + start, w.position() - start);
        last["digest"] = std::string(records::digest_text({digest.value()}).view());
    }

    std::string dir_;
    std::string path_;
    json expected_ = json::array();
};

TEST_F(ExportRecords, EveryFormatHoldsTheRecordsValueForValue) {
    for (const std::string& format : support::kFormats) {
        SCOPED_TRACE(format);
        const support::ExportResult r = support::export_in_process(format, {path_});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const json got = support::rows_from(format, r.out);
        const json want = support::as_format_shows(format, expected_);
        ASSERT_EQ(got.size(), want.size()) << r.out;
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i;
    }
}

TEST_F(ExportRecords, NumbersAreShortestAndIntegersStayIntegers) {
    const support::ExportResult r = support::export_in_process("jsonl", {path_});
    const json rows = support::rows_from_jsonl(r.out);
    for (const json& row : rows) {
        EXPECT_TRUE(row["offset"].is_number_integer());
        if (!row["elevation_m"].is_null()) {
            EXPECT_TRUE(row["elevation_m"].is_number_integer());
        }
        if (!row["elevation_ft"].is_null()) {
            EXPECT_TRUE(row["elevation_ft"].is_number_integer());
        }
    }
    // Whole kilohertz are written without a fraction, tenths with one digit.
    EXPECT_NE(r.out.find("\"frequency_khz\":117900,"), std::string::npos);
    EXPECT_NE(r.out.find("\"frequency_khz\":344.5,"), std::string::npos);
    EXPECT_NE(r.out.find("\"frequency_khz\":1750.9,"), std::string::npos);
    EXPECT_NE(r.out.find("\"course_deg\":22.5,"), std::string::npos);
    EXPECT_NE(r.out.find("\"longitude_deg\":90,"), std::string::npos);
    // A whole number stays an integer where the shortest form would be
    // 1e+05.
    EXPECT_NE(r.out.find("\"frequency_khz\":100000,"), std::string::npos);
}

// The text sequence is the collection's features, each a text of its own:
// the same JSON, feature for feature, and nothing else.
TEST_F(ExportRecords, GeojsonSeqHoldsTheFeaturesOfTheCollection) {
    const std::string collection = support::export_in_process("geojson", {path_}).out;
    const std::string sequence = support::export_in_process("geojsonseq", {path_}).out;
    const json features = json::parse(collection).at("features");
    EXPECT_EQ(support::texts_of_sequence(sequence), features);
    ASSERT_EQ(features.size(), 7u);
    // RS, the feature, LF: for each feature exactly the line of the
    // collection, without its comma.
    std::string expected;
    std::size_t at = collection.find('\n') + 1;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const std::size_t end = collection.find('\n', at);
        std::string line = collection.substr(at, end - at);
        if (line.back() == ',') line.pop_back();
        expected += "\x1e" + line + "\n";
        at = end + 1;
    }
    EXPECT_EQ(sequence, expected);
}

TEST_F(ExportRecords, LineEndsOfEachFormat) {
    const std::string csv = support::export_in_process("csv", {path_}).out;
    const std::string jsonl = support::export_in_process("jsonl", {path_}).out;
    const std::string geojson = support::export_in_process("geojson", {path_}).out;
    // CSV rows end in CR LF; the CR LF inside the quoted text is the
    // text's own. JSON escapes its line ends, so every LF ends a line.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 15 + 1);
    EXPECT_EQ(std::count(jsonl.begin(), jsonl.end(), '\n'), 15);
    EXPECT_EQ(jsonl.find('\r'), std::string::npos);
    EXPECT_EQ(std::count(geojson.begin(), geojson.end(), '\n'), 1 + 7 + 1);
    EXPECT_EQ(geojson.find('\r'), std::string::npos);
}

}  // namespace

namespace {

// Station texts and NDB frequencies through every format: the identifier
// and name decoded from code page 437 with their trailing blanks removed
// (a text of blanks only is the empty text), control characters kept as
// they are, and tenths of a kilohertz as exact decimals.
TEST(ExportStationValues, TextsAndTenthsInEveryFormat) {
    struct Case {
        std::string ident, name;       // as the file holds them
        std::string want_ident, want_name;  // UTF-8
        std::uint16_t khz_bcd;
        std::uint8_t tenths;
        double want_khz;
    };
    const std::vector<Case> cases{
        {"   ", "                        ", "", "", 0x0000, 0x03, 0.3},
        {"AB  ", " LEADING BLANK  ", "AB", " LEADING BLANK", 0x0001, 0x07, 1.7},
        {"\x8E" "BC", "\x8E" "RGERN \x99", "\xC3\x84" "BC", "\xC3\x84" "RGERN \xC3\x96", 0x0344, 0x05, 344.5},
        {"N\x1F", "UNIT\x1FSEP", "N\x1F", "UNIT\x1FSEP", 0x0002, 0x09, 2.9},
        {"B\x08", "BACK\x08SPACE\x01", "B\x08", "BACK\x08SPACE\x01", 0x9999, 0x09, 9999.9},
    };
    WorldBuilder w;
    w.ndb_section();
    for (const Case& c : cases) w.ndb(Station{c.ident, c.name, 0x100000, 0x200000, 10}, c.khz_bcd, c.tenths);
    w.ndb_section_ends_here();
    const std::string dir = support::make_temp_dir();
    const std::string path = dir + "/texts.scx";
    w.write_to(path);
    for (const std::string& format : support::kFormats) {
        SCOPED_TRACE(format);
        const support::ExportResult r = support::export_in_process(format, {path});
        EXPECT_EQ(r.status, 0);
        const json rows = support::rows_from(format, r.out);
        ASSERT_EQ(rows.size(), cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i]["ident"], cases[i].want_ident);
            EXPECT_EQ(rows[i]["name"], cases[i].want_name);
            EXPECT_EQ(rows[i]["frequency_khz"].get<double>(), cases[i].want_khz);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
