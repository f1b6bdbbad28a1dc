// The html writer fed with records built here: the JSON of the records is
// taken out of the page as a browser would find the element's end (the first
// "</script", in any case) and read back with nlohmann-json, so a text that
// could end the element early shows as JSON that does not parse or does not
// hold the record's values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "page/html_page_writer.hpp"
#include "print/output.hpp"
#include "records/export_fields.hpp"
#include "support/temp_files.hpp"

namespace {

using records::ExportRecord;
using records::RecordKind;

std::string page_of(const std::vector<records::ExportRecord>& records, std::vector<std::string> paths,
                    page::LandRings land = {}) {
    const support::TempFile sink;
    {
        print::Output out(sink.file());
        page::HtmlPageWriter writer(out, std::move(paths), land, "test land");
        writer.begin();
        for (const records::ExportRecord& r : records) writer.record(r);
        writer.end();
        EXPECT_TRUE(out.flush());
    }
    return sink.content();
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What an HTML parser takes as the data element's text: from its start tag
// to the first "</script" after it, whatever the case.
std::string data_element_text(const std::string& page) {
    const std::string start = "<script type=\"application/json\" id=\"data\">";
    const std::size_t at = page.find(start);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no data element";
        return {};
    }
    const std::size_t from = at + start.size();
    const std::size_t end = lower(page).find("</script", from);
    if (end == std::string::npos) {
        ADD_FAILURE() << "the data element does not end";
        return {};
    }
    return page.substr(from, end - from);
}

nlohmann::json data_of(const std::string& page) {
    const std::string text = data_element_text(page);
    // An HTML tokenizer in script data also reacts to "<!--"; the JSON holds
    // no '<' at all.
    EXPECT_EQ(text.find('<'), std::string::npos);
    return nlohmann::json::parse(text);  // throws, failing the test, if it does not parse
}

records::ExportRecord station(records::RecordKind kind, std::string_view ident, std::string_view name) {
    records::ExportRecord r;
    r.file = "world.scx";
    r.kind = kind;
    r.offset = 353;
    r.ident = ident;
    r.name = name;
    r.latitude_deg = -15.390856164962768;
    r.longitude_deg = -44.92159366607666;
    r.elevation_m = 2212;
    r.elevation_ft = 7257;
    r.frequency_khz = kind == records::RecordKind::vor ? 108000.0 : 1367.7;
    return r;
}

records::ExportRecord text_record(records::RecordKind kind, std::string_view text) {
    records::ExportRecord r;
    r.file = "world.scx";
    r.kind = kind;
    r.offset = 4000;
    r.text = text;
    if (kind == records::RecordKind::atis) r.frequency_khz = 132620.0;
    return r;
}

TEST(HtmlPageWriter, HostileTextsStayInsideTheDataAndComeBackAsDecodedText) {
    // Each a text a world file can hold: bytes 1 to 255 but zero.
    const std::vector<std::string> hostile{
        "</script><img src=x onerror=alert(1)>",
        "</SCRIPT ><script>alert(2)</script>",
        "<!--<script>",
        "\"'&amp;\\u003c\\",
        std::string("\x01\x08\x09\x0A\x0D\x1B\x1F\x7F", 8),
        "Caf\x82 \x9A\xE1 \xB0\xFF",
        // Each with one kind of byte that needs its escape, the rest plain.
        "</script",
        "<!--",
        "AT&T",
        "A>B",
        "SAY \"HI\"",
        "C:\\OLD",
        "\x1F",
    };
    const std::vector<std::string> decoded{
        "</script><img src=x onerror=alert(1)>",
        "</SCRIPT ><script>alert(2)</script>",
        "<!--<script>",
        "\"'&amp;\\u003c\\",
        std::string("\x01\x08\x09\x0A\x0D\x1B\x1F\x7F", 8),
        "Caf\xC3\xA9 \xC3\x9C\xC3\x9F \xE2\x96\x91\xC2\xA0",
        "</script",
        "<!--",
        "AT&T",
        "A>B",
        "SAY \"HI\"",
        "C:\\OLD",
        "\x1F",
    };
    std::vector<records::ExportRecord> records;
    for (const std::string& text : hostile) {
        records.push_back(station(records::RecordKind::vor, text, text));
        records.push_back(text_record(records::RecordKind::placement, text));
    }
    // A path holding what a title or the data could trip on, and U+2028.
    const std::string path = "</title></script>\xE2\x80\xA8<b>.scx";
    for (records::ExportRecord& r : records) r.file = path;

    const std::string page = page_of(records, {path});
    const nlohmann::json data = data_of(page);
    std::string kinds;
    for (std::size_t i = 0; i < hostile.size(); ++i) kinds += "vp";
    ASSERT_EQ(data["kind"], kinds);
    ASSERT_EQ(data["files"], nlohmann::json::array({path}));
    ASSERT_EQ(data["file_records"], nlohmann::json::array({records.size()}));
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data["ident"][2 * i], decoded[i]);
        EXPECT_EQ(data["name"][2 * i], decoded[i]);
        EXPECT_TRUE(data["text"][2 * i].is_null());
        EXPECT_EQ(data["text"][2 * i + 1], decoded[i]);
        EXPECT_TRUE(data["ident"][2 * i + 1].is_null());
    }
    // The title names the file as text, and the page's own elements all end.
    EXPECT_NE(page.find("<title>Records of &lt;/title&gt;&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(data_element_text(page).find("\xE2\x80\xA8"), std::string::npos);
    // None of the three is left raw in the data, though a parser reads a
    // lone > or & back the same.
    EXPECT_EQ(data_element_text(page).find_first_of("<>&"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</script>\n</body>\n</html>\n"));
}

TEST(HtmlPageWriter, NumbersReadBackAsTheSameValuesAndAbsentOnesAsNull) {
    records::ExportRecord vor = station(records::RecordKind::vor, "VAA", "ALDERMOOR");
    vor.course_deg = 180.9228515625;
    records::ExportRecord odd = station(records::RecordKind::ndb, "NAA", "TINY");
    odd.latitude_deg = 1e-05;  // written 1e-05, as the CSV does
    odd.longitude_deg = 1e16;  // whole but past 2^53: written 1e+16
    odd.frequency_khz = 100000.0;  // a whole number, written as one
    odd.elevation_ft = -12;
    odd.offset = std::uint64_t{1} << 40;
    const records::ExportRecord atis = text_record(records::RecordKind::atis, "INFO");
    const nlohmann::json data = data_of(page_of({vor, odd, atis}, {"world.scx"}));

    EXPECT_EQ(data["offset"], nlohmann::json::array({353, std::uint64_t{1} << 40, 4000}));
    EXPECT_EQ(data["latitude_deg"][0].get<double>(), -15.390856164962768);
    EXPECT_EQ(data["longitude_deg"][0].get<double>(), -44.92159366607666);
    EXPECT_EQ(data["course_deg"][0].get<double>(), 180.9228515625);
    EXPECT_EQ(data["latitude_deg"][1].get<double>(), 1e-05);
    EXPECT_EQ(data["longitude_deg"][1].get<double>(), 1e16);
    EXPECT_TRUE(data["frequency_khz"][1].is_number_integer());
    EXPECT_EQ(data["frequency_khz"][1], 100000);
    EXPECT_EQ(data["frequency_khz"][2], 132620);
    EXPECT_EQ(data["elevation_ft"], nlohmann::json::array({7257, -12, nullptr}));
    EXPECT_EQ(data["elevation_m"], nlohmann::json::array({2212, 2212, nullptr}));
    for (const char* key : {"latitude_deg", "longitude_deg", "course_deg"}) EXPECT_TRUE(data[key][2].is_null()) << key;
    EXPECT_TRUE(data["course_deg"][1].is_null());
}

TEST(HtmlPageWriter, FieldsDescribeEveryColumnByNameTypeAndUnit) {
    // The script builds its columns from these alone: every field of the
    // table in order, a type it knows, and the unit that the name ends in.
    const nlohmann::json data = data_of(page_of({station(records::RecordKind::vor, "VAA", "ALDERMOOR")}, {"world.scx"}));
    const nlohmann::json& fields = data["fields"];
    ASSERT_EQ(fields.size(), records::kExportFieldCount);
    const std::vector<std::pair<std::string, std::string>> units{
        {"_deg", "deg"}, {"_m", "m"}, {"_ft", "ft"}, {"_khz", "kHz"}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string name = fields[i]["name"];
        SCOPED_TRACE(name);
        EXPECT_EQ(name, records::kExportFieldNames[i]);
        const std::string type = fields[i]["type"];
        EXPECT_TRUE(type == "path" || type == "kind" || type == "integer" || type == "number" || type == "text" ||
                    type == "digest");
        nlohmann::json unit = nullptr;
        for (const auto& [suffix, written] : units) {
            if (name.ends_with(suffix)) unit = written;
        }
        EXPECT_EQ(fields[i]["unit"], unit);
        // Every field but the path's and the kind's has its column of values.
        if (type != "path" && type != "kind") {
            EXPECT_EQ(data[name].size(), 1U);
        }
    }
    EXPECT_EQ(fields[0]["type"], "path");
    EXPECT_EQ(fields[1]["type"], "kind");
}

TEST(HtmlPageWriter, FilesAreRunsOfRecordsInOrder) {
    std::vector<records::ExportRecord> records;
    for (const char* file : {"a.scx", "a.scx", "b.scx", "a.scx"}) {
        records.push_back(text_record(records::RecordKind::placement, "x"));
        records.back().file = file;
    }
    const nlohmann::json data = data_of(page_of(records, {"a.scx", "b.scx", "a.scx"}));
    EXPECT_EQ(data["files"], nlohmann::json::array({"a.scx", "b.scx", "a.scx"}));
    EXPECT_EQ(data["file_records"], nlohmann::json::array({2, 1, 1}));
}

TEST(HtmlPageWriter, LandRingsGoInFlatToAThousandthAndARunWithoutRecordsStillMakesAPage) {
    // Two rings: a square and a triangle across the equator, with values
    // that round at the third decimal.
    const std::vector<land::GeoRing> land = {
        {{-10, -5}, {10, -5}, {10, 5}, {-10, 5}},
        {{120.0004, 1.2345}, {121.9996, -0.0004}, {-179.5, 60.25}},
    };
    const nlohmann::json data = data_of(page_of({}, {"empty.scx"}, land));
    EXPECT_EQ(data["kind"], "");
    EXPECT_EQ(data["offset"], nlohmann::json::array());
    EXPECT_EQ(data["land_credit"], "test land");
    EXPECT_EQ(data["land"], nlohmann::json::parse("[[-10,-5,10,-5,10,5,-10,5],[120,1.234,122,0,-179.5,60.25]]"));
    EXPECT_EQ(data["file_records"], nlohmann::json::array());
}

// Another program's page on this one: its assets in place of the export's,
// its title escaped, its fields in the field table after the one named with
// their values in the data, and its data members; and the export's page
// with none of it as it was.
TEST(HtmlPageWriter, AnotherPageTakesItsAssetsTitleFieldsAndData) {
    const std::vector<records::ExportRecord> records{station(records::RecordKind::vor, "VAA", "ALDERMOOR"),
                                            text_record(records::RecordKind::placement, "Welcome")};
    const auto page = [&](bool own) {
        const support::TempFile sink;
        {
            print::Output out(sink.file());
            page::HtmlPageWriter writer(out, {"a.scx"}, {}, "test land");
            for (const records::ExportRecord& r : records) writer.record(r);
            if (own) {
                // Each text in pieces, written one after the other.
                static const std::string_view before_title[] = {"<html>", "<title>"};
                static const std::string_view before_data[] = {"</title><script type=\"application/json\" id=\"data\">"};
                static const std::string_view after_data[] = {"</script>", "OWN ", "SCRIPT</html>"};
                writer.use_assets({before_title, before_data, after_data});
                writer.set_title("</title><b>old & new</b>");
                writer.add_text_field("state", "kind", "\"changed\",\"</script><!--\"");
                writer.add_text_field("change", "name", "\"name 1 -> 2\",null");
                writer.add_data("diff", "{\"arrows\":[0,1,2,3,4],\"heading\":\"</script>\"}");
            }
            writer.end();
            EXPECT_TRUE(out.flush());
        }
        return sink.content();
    };
    const std::string own = page(true);
    EXPECT_EQ(own.rfind("<html><title>&lt;/title&gt;&lt;b&gt;old &amp; new&lt;/b&gt;</title>", 0), 0u) << own.substr(0, 80);
    EXPECT_NE(own.find("</script>OWN SCRIPT</html>"), std::string::npos);
    const nlohmann::json data = data_of(own);
    std::vector<std::string> names;
    for (const auto& field : data["fields"]) names.push_back(field["name"]);
    std::vector<std::string> want(records::kExportFieldNames.begin(), records::kExportFieldNames.end());
    want.insert(std::find(want.begin(), want.end(), "kind") + 1, "state");
    want.insert(std::find(want.begin(), want.end(), "name") + 1, "change");
    EXPECT_EQ(names, want);
    const auto state = std::find_if(data["fields"].begin(), data["fields"].end(),
                                    [](const nlohmann::json& f) { return f["name"] == "state"; });
    EXPECT_EQ(*state, nlohmann::json::parse(R"({"name":"state","type":"text","geojson":"property","unit":null})"));
    EXPECT_EQ(data["state"], nlohmann::json::parse(R"(["changed","</script><!--"])"));
    EXPECT_EQ(data["change"], nlohmann::json::parse(R"(["name 1 -> 2",null])"));
    EXPECT_EQ(data["diff"], nlohmann::json::parse(R"({"arrows":[0,1,2,3,4],"heading":"</script>"})"));
    EXPECT_EQ(data["name"], nlohmann::json::parse(R"(["ALDERMOOR",null])"));

    const std::string plain = page(false);
    EXPECT_NE(plain.find("<title>Records of a.scx</title>"), std::string::npos);
    const nlohmann::json plain_data = data_of(plain);
    EXPECT_EQ(plain_data["fields"].size(), records::kExportFieldCount);
    EXPECT_FALSE(plain_data.contains("state") || plain_data.contains("diff"));
}

}  // namespace

namespace {

// The columns are kept in blocks: values written whole, in pieces and in
// the room the number writer asks for, across several blocks, read back in
// order as the bytes written.
TEST(ColumnText, HoldsItsBytesInOrderAcrossBlocks) {
    page::ColumnText column;
    std::string expected;
    EXPECT_TRUE(column.empty());
    column.write("", 0);  // nothing to keep: still no block
    EXPECT_TRUE(column.empty());
    std::uint32_t state = 1;
    constexpr std::size_t kBlock = page::ColumnText::kBlockSize;
    while (expected.size() < 3 * kBlock + 12345) {
        state = state * 1664525u + 1013904223u;
        const std::size_t size = (state >> 8) % 97;
        std::string piece(size, static_cast<char>('a' + (state >> 24) % 26));
        if ((state & 3) == 0) {
            // A number's way: room for 48 bytes, a few of them kept.
            char* at = column.room(48);
            std::copy(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(size, 48)), at);
            column.commit(std::min<std::size_t>(size, 48));
            piece.resize(std::min<std::size_t>(size, 48));
        } else {
            column.write(piece.data(), piece.size());
        }
        expected += piece;
    }
    const std::string long_piece(2 * kBlock, 'z');  // longer than a block
    column.write(long_piece.data(), long_piece.size());
    expected += long_piece;
    std::string read;
    const auto blocks = column.blocks();
    EXPECT_GE(blocks.size(), 5u);
    for (const std::string_view block : blocks) read += block;
    EXPECT_EQ(read.size(), expected.size());
    EXPECT_TRUE(read == expected);
}

}  // namespace
