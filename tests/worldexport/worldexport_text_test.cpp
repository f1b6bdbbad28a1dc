// The texts of an export: code page 437 decoded to UTF-8, paths made valid
// UTF-8, and the JSON and CSV forms read back by real parsers. (That the
// table is the standard mapping is checked against iconv by the
// cp437_table_matches_iconv test.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "encoding/csv_field.hpp"
#include "encoding/escaped_text.hpp"
#include "encoding/json_string.hpp"
#include "encoding/plain_text.hpp"
#include "encoding/valid_utf8.hpp"
#include "numbers/decimal_text.hpp"
#include "numbers/number_text.hpp"
#include "records/radio_frequency.hpp"
#include "fixture/world_builder.hpp"
#include "support/csv_reader.hpp"
#include "support/export_in_process.hpp"
#include "support/temp_files.hpp"

namespace {

using encoding::TextEncoding;

struct StringSink {
    std::string text;
    void write(const char* bytes, std::size_t n) { text.append(bytes, n); }
};

std::string cp437(std::string_view bytes) {
    StringSink s;
    encoding::write_cp437(s, bytes);
    return s.text;
}

// Every byte from 1 to 255, as a text field may hold them (a zero ends it).
std::string all_bytes() {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

TEST(Cp437, EachHighByteIsOneDistinctCharacterAndAsciiStaysAsItIs) {
    std::set<std::string> characters;
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string c = cp437(std::string(1, static_cast<char>(b)));
        SCOPED_TRACE(b);
        // One well-formed character outside ASCII.
        EXPECT_EQ(encoding::valid_utf8(c), c);
        EXPECT_GE(c.size(), 2u);
        EXPECT_LE(c.size(), 3u);
        characters.insert(c);
    }
    EXPECT_EQ(characters.size(), 128u);
    std::string ascii;
    for (int b = 0; b < 0x80; ++b) ascii.push_back(static_cast<char>(b));
    EXPECT_EQ(cp437(ascii), ascii);
    EXPECT_EQ(cp437("Caf\x82 \x9A\xE1 \xB0"), "Caf\xC3\xA9 \xC3\x9C\xC3\x9F \xE2\x96\x91");
}

TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEveryOtherByte) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain/path.scx", "plain/path.scx"},
        {"caf\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x97\xBA", "caf\xC3\xA9/\xE2\x82\xAC/\xF0\x9F\x97\xBA"},
        {"caf\xE9.scx", "caf" + r + ".scx"},                    // a code page byte
        {"\x80", r},                                            // a lone continuation byte
        {"\xC0\x80", r + r},                                    // an overlong zero
        {"\xE0\x80\xAF", r + r + r},                            // an overlong slash
        {"\xED\xA0\x80", r + r + r},                            // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},                    // past U+10FFFF
        {"\xE2\x82", r + r},                                    // cut short at the end
        {"\xE2\x82x", r + r + "x"},                             // cut short before ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(encoding::valid_utf8(c.in), c.out) << c.in;
}

TEST(JsonString, EveryByteParsesBackAsItsCharacter) {
    StringSink s;
    encoding::write_json_string(s, all_bytes(), encoding::TextEncoding::cp437);
    EXPECT_EQ(nlohmann::json::parse(s.text).get<std::string>(), cp437(all_bytes()));
    // Control characters are escaped, never written raw.
    for (char c : s.text) EXPECT_GE(static_cast<unsigned char>(c), 0x20u);

    StringSink path;
    encoding::write_json_string(path, "dir\\\"name\"\n\xC3\xA9", encoding::TextEncoding::utf8);
    EXPECT_EQ(nlohmann::json::parse(path.text).get<std::string>(), "dir\\\"name\"\n\xC3\xA9");
}

// Each control character takes its JSON escape: the short one where JSON
// has one, \u00XX for the others. Written after plain letters, so that the
// text is otherwise one the quick path would take whole.
TEST(JsonString, ControlCharactersTakeTheirEscapes) {
    for (int b = 0; b < 0x20; ++b) {
        SCOPED_TRACE(b);
        std::string want;
        switch (b) {
            case 0x08: want = "\\b"; break;
            case 0x09: want = "\\t"; break;
            case 0x0A: want = "\\n"; break;
            case 0x0C: want = "\\f"; break;
            case 0x0D: want = "\\r"; break;
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", b);
                want = hex;
            }
        }
        const std::string text = std::string("AB") + static_cast<char>(b) + "CD";
        for (const encoding::TextEncoding encoding : {encoding::TextEncoding::cp437, encoding::TextEncoding::utf8}) {
            StringSink s;
            encoding::write_json_string(s, text, encoding);
            EXPECT_EQ(s.text, "\"AB" + want + "CD\"");
            EXPECT_EQ(nlohmann::json::parse(s.text).get<std::string>(), text);
        }
    }
    // Every other ASCII byte alone among letters: JSON that parses back.
    for (int b = 0x20; b < 0x80; ++b) {
        const std::string text = std::string("AB") + static_cast<char>(b) + "CD";
        StringSink s;
        encoding::write_json_string(s, text, encoding::TextEncoding::cp437);
        EXPECT_EQ(nlohmann::json::parse(s.text).get<std::string>(), text) << b;
    }
}

TEST(CsvField, QuotedOnlyWhereItMustBeAndReadsBack) {
    const struct {
        std::string text;
        bool quoted;
    } cases[] = {
        {"plain text; with 'marks'", false}, {"", false},         {"a,b", true},
        {"say \"hi\"", true},                {"two\r\nlines", true}, {"line\nfeed", true},
        {"carriage\rreturn", true},         {"\"", true},          {all_bytes(), true},
    };
    for (const auto& c : cases) {
        StringSink s;
        encoding::write_csv_field(s, c.text, encoding::TextEncoding::cp437);
        EXPECT_EQ(!s.text.empty() && s.text.front() == '"', c.quoted) << s.text;
        const auto rows = support::read_csv(s.text + ",end\r\n");
        ASSERT_EQ(rows.size(), 1u) << s.text;
        EXPECT_EQ(rows[0], (support::CsvRow{cp437(c.text), "end"}));
    }
}

// The word-at-a-time copy of plain CSV texts against a check byte by byte:
// each byte that makes a text need quotes or decoding, and the bytes next
// to them in value (which a wrong constant or a borrow between bytes would
// take for them), alone at every place of texts of 1 to 24 bytes, in the
// whole words and in the tail. The room is exactly the text's size, so that
// the sanitizers see a write past it.
TEST(CsvField, PlainCopyOnlyOfTextsThatNeedNoQuotesOrDecoding) {
    constexpr char kBytes[] = ",\"\r\n\x80\x81\xB0\xFF" "+-!#\x7F\x09\x0B\x0C\x0E";
    const std::string bytes = std::string(kBytes, sizeof kBytes - 1) + '\0';
    for (std::size_t length = 1; length <= 24; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const char b : bytes) {
                std::string text(length, 'A');
                text[at] = b;
                const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                                   std::none_of(text.begin(), text.end(), [](char c) {
                                       return static_cast<unsigned char>(c) >= 0x80;
                                   });
                std::vector<char> room(length);
                const char* const end = encoding::copy_plain_for_csv(room.data(), text);
                ASSERT_EQ(end != nullptr, plain) << "byte " << static_cast<int>(static_cast<unsigned char>(b))
                                                 << " at " << at << " of " << length;
                if (plain) {
                    EXPECT_EQ(end, room.data() + length);
                    EXPECT_EQ(std::string(room.data(), length), text);
                }
            }
        }
    }
}

}  // namespace

namespace {

std::string written(double value) {
    StringSink s;
    numbers::write_number(s, value);
    return s.text;
}

std::string shortest(double value) {
    char digits[64];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Doubles are written as std::to_chars writes them, but whole numbers as
// integers: the quicker paths must give the same text.
TEST(NumberText, ShortestFormOfToCharsAndWholeNumbersAsIntegers) {
    EXPECT_EQ(written(100000.0), "100000");
    EXPECT_EQ(written(-180.0), "-180");
    EXPECT_EQ(written(0.0), "0");
    EXPECT_EQ(written(-0.0), "-0");
    EXPECT_EQ(written(344.5), "344.5");
    EXPECT_EQ(written(1e300), "1e+300");
    std::vector<double> values{0.001, std::nextafter(0.001, 0.0), 0.0011, 0.002, 0.0001, 0.00015, 2.1457672119140625e-05,
                               9007199254740991.5, 1e-300, -0.001, 123456.789, 179.99997854232788};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> degrees(-200.0, 200.0);
    std::uniform_real_distribution<double> exponent(-8.0, 17.0);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(degrees(random));
        values.push_back(std::pow(10.0, exponent(random)) * (i % 2 != 0 ? -1 : 1));
        // Positions as the file stores them.
        values.push_back(static_cast<double>(static_cast<std::int32_t>(random() % 16777216) - 8388608) / 8388608.0 *
                         180.0 * 0.8387152);
    }
    for (const double v : values) {
        if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) continue;
        ASSERT_EQ(written(v), shortest(v)) << v;
    }
}

// The drawings' decimals: the value to the nearest of its places, as a
// reader parses it back, with no trailing zero after the point, no bare
// point and no "-0".
TEST(DecimalText, NearestToItsPlacesWithoutTrailingZeros) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {12.5, 2, "12.5"},   {3.0, 2, "3"},     {-3.0, 3, "-3"},        {100.0, 0, "100"},  {120.0, 1, "120"},
        {-0.004, 2, "0"},    {-0.0, 2, "0"},    {0.0, 0, "0"},          {-12.3456, 3, "-12.346"},
        {0.125, 2, "0.12"},  {2.675, 2, "2.67"}, {1e21, 1, "1000000000000000000000"},
        {std::nan(""), 2, "0"}, {HUGE_VAL, 2, "0"}, {-HUGE_VAL, 2, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numbers::decimal_text(c.value, c.decimals).view(), c.text) << c.value << " to " << c.decimals;
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> value(-1000.0, 1000.0);
    for (int i = 0; i < 20000; ++i) {
        const double v = value(random);
        const int decimals = i % 5;
        const std::string text(numbers::decimal_text(v, decimals).view());
        double back = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(parsed.ptr, text.data() + text.size()) << text;
        ASSERT_LE(std::fabs(back - v), 0.5000001 * std::pow(10.0, -decimals)) << v << " as " << text;
        const bool point = text.find('.') != std::string::npos;
        ASSERT_FALSE(point && (text.back() == '0' || text.back() == '.')) << text;
        ASSERT_NE(text, "-0");
    }
}

// A frequency as the map labels it, held to to_chars' fixed conversion it
// replaces: every kHz and tenth an NDB's BCD digits can give, every VOR
// frequency in 10 kHz steps up to 200 MHz, and random values.
TEST(FrequencyText, AsToCharsGivesIt) {
    const auto reference = [](records::RecordKind kind, double khz) {
        const bool ndb = kind == records::RecordKind::ndb;
        char bytes[64];
        const auto end =
            std::to_chars(bytes, bytes + sizeof bytes, ndb ? khz : khz / 1000.0, std::chars_format::fixed, ndb ? 1 : 2).ptr;
        std::string text(bytes, end);
        if (ndb && text.ends_with(".0")) text.resize(text.size() - 2);
        return text;
    };
    std::vector<std::pair<records::RecordKind, double>> cases;
    for (int tenths = 0; tenths <= 99999; ++tenths) cases.emplace_back(records::RecordKind::ndb, tenths / 10.0);
    for (int khz = 0; khz <= 200000; khz += 10) cases.emplace_back(records::RecordKind::vor, khz);
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        cases.emplace_back(records::RecordKind::ndb, any(random));
        cases.emplace_back(records::RecordKind::atis, any(random));
    }
    for (const auto& [kind, khz] : cases) {
        ASSERT_EQ(records::frequency_text(kind, khz).view(), reference(kind, khz)) << khz;
    }
}

// Up to three places the text is worked out without to_chars' fixed
// conversion: held to that conversion, trailing zeros dropped, on ties of
// every place, their neighbours, whole numbers and random values.
TEST(DecimalText, AsToCharsRoundsOnTiesAndTheirNeighbours) {
    const auto reference = [](double v, int decimals) {
        char bytes[400];
        const auto end = std::to_chars(bytes, bytes + sizeof bytes, v, std::chars_format::fixed, decimals).ptr;
        std::string text(bytes, end);
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0') text.pop_back();
            if (text.back() == '.') text.pop_back();
        }
        return text == "-0" ? std::string("0") : text;
    };
    std::vector<double> values;
    for (int k = -30000; k <= 30000; k += 3) {
        for (const double scale : {1.0, 10.0, 100.0, 1000.0}) {
            const double tie = (k + 0.5) / scale;
            values.insert(values.end(), {tie, std::nextafter(tie, 1e9), std::nextafter(tie, -1e9), k / scale});
        }
    }
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> wide(-3e9, 3e9);
    for (int i = 0; i < 20000; ++i) values.push_back(wide(random));
    for (const double v : values) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            ASSERT_EQ(numbers::decimal_text(v, decimals).view(), reference(v, decimals)) << v << " to " << decimals;
        }
    }
}

}  // namespace

namespace {

// A CSV row is written into room reserved once from a bound of its fields,
// unless the bound passes what the output lends (4 KiB), which a long path
// does: texts up to the longest a record holds, quoted (a comma and
// quotes) or not, with code page 437 bytes that each take three UTF-8
// bytes, in a world under a short path and under one of about 3,600 bytes,
// read back by the CSV reader as the text decoded and the path as given.
TEST(CsvRows, TextsAndPathsAboutTheRowsRoomReadBack) {
    std::vector<std::string> texts;
    for (const std::size_t length : {1u, 100u, 200u, 254u, 255u}) {
        std::string plain(length, 'a');
        std::string quoted = plain;
        quoted[0] = '"';
        quoted[length / 2] = ',';
        std::string high(length, '\xB0');
        for (std::size_t i = 0; i < length; i += 3) high[i] = '"';
        texts.insert(texts.end(), {plain, quoted, high});
    }
    fixture::WorldBuilder w;
    w.placement_section();
    for (const std::string& text : texts) w.placement(text);
    w.filler(2);
    const std::string dir = support::make_temp_dir();
    std::filesystem::path deep = dir;
    for (int level = 0; level < 18; ++level) deep /= std::string(200, static_cast<char>('a' + level));
    std::filesystem::create_directories(deep);
    for (const std::string& path : {dir + "/short.scx", (deep / "long.scx").string()}) {
        SCOPED_TRACE(path.size());
        w.write_to(path);
        const support::ExportResult r = support::export_in_process("csv", {path});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto rows = support::read_csv(r.out);
        ASSERT_EQ(rows.size(), texts.size() + 1);  // the header first
        const auto column = [&](std::string_view name) {
            return static_cast<std::size_t>(std::find(rows[0].begin(), rows[0].end(), name) - rows[0].begin());
        };
        const std::size_t text = column("text");
        const std::size_t file = column("file");
        ASSERT_LT(text, rows[0].size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto& row = rows[i + 1];
            ASSERT_EQ(row.size(), rows[0].size());
            EXPECT_EQ(row[text], cp437(texts[i])) << "text " << i << " of " << texts[i].size() << " bytes";
            EXPECT_EQ(row[file], path);
        }
    }
    // Windows (wine among them) may fail to remove a folder this deep: what
    // is left in the temporary folder is no fault of the export.
    std::error_code left_behind;
    std::filesystem::remove_all(dir, left_behind);
}

}  // namespace
