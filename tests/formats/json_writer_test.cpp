// The JSON writer places the commas and colons: documents of every nesting
// it is used for, read back by nlohmann-json and compared with the values
// written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/json_writer.hpp"
#include "print/string_sink.hpp"

namespace {

using nlohmann::json;

// Both ways of writing append to the same string, so the test sees one document whichever of them
// the writer picks. The string is held by reference and must outlive the sink.
struct VerbatimSink {
    std::string& text;
    void write(const char* bytes, std::size_t n) { text.append(bytes, n); }
    void write_verbatim(const char* bytes, std::size_t n) { text.append(bytes, n); }
};

TEST(JsonWriter, PlacesTheSeparatorsOfNestedObjectsAndArrays) {
    std::string text;
    VerbatimSink sink{text};
    formats::JsonWriter writer{sink};
    writer.begin_object();
    writer.key("empty_array");
    writer.begin_array();
    writer.end_array();
    writer.key("empty_object");
    writer.begin_object();
    writer.end_object();
    writer.key("fields");
    writer.begin_array();
    // Three objects in a row need commas between them but none before the first, and the names
    // hold a quote and a backslash that must be escaped to parse back.
    for (const std::string_view name : {"a", "b\"quoted\"", "c\\"}) {
        writer.begin_object();
        writer.key("name");
        writer.string(name);
        writer.key("unit");
        writer.null();
        writer.end_object();
    }
    writer.end_array();
    writer.key("counts");
    writer.begin_array();
    // The last value is the largest a 64-bit unsigned integer holds; going through a double would
    // round it.
    for (const std::uint64_t n : {0ull, 7ull, 18446744073709551615ull}) writer.number(n);
    writer.end_array();
    writer.key("nested");
    writer.begin_array();
    // The second inner array needs a comma although the element before it was an array and not a
    // plain value.
    writer.begin_array();
    writer.json("1.5");
    writer.json("-3");
    writer.end_array();
    writer.begin_array();
    writer.end_array();
    writer.end_array();
    // A column in pieces, empty ones among them, and a column of none.
    writer.key("column");
    writer.begin_array();
    // The pieces bring their own commas and join to 1,2,3, so a separator added between pieces or
    // for an empty one would break the parse.
    writer.json_values(std::array<std::string_view, 4>{"1,2", "", ",3", ""});
    writer.end_array();
    writer.key("none");
    writer.begin_array();
    writer.json_values_verbatim(std::array<std::string_view, 2>{"", ""});
    writer.end_array();
    writer.key("key with \"quotes\"");
    writer.json("{\"given\":true}");
    writer.end_object();

    // A missing or surplus separator makes parse throw, which fails the test before any value is
    // compared.
    const json read = json::parse(text);
    EXPECT_EQ(read["empty_array"], json::array());
    EXPECT_EQ(read["empty_object"], json::object());
    // Stops the test on a wrong size, because the lines below index into this array.
    ASSERT_EQ(read["fields"].size(), 3u);
    EXPECT_EQ(read["fields"][1]["name"], "b\"quoted\"");
    EXPECT_EQ(read["fields"][2]["name"], "c\\");
    EXPECT_TRUE(read["fields"][0]["unit"].is_null());
    EXPECT_EQ(read["counts"], json::parse("[0,7,18446744073709551615]"));
    EXPECT_EQ(read["nested"], json::parse("[[1.5,-3],[]]"));
    EXPECT_EQ(read["column"], json::parse("[1,2,3]"));
    EXPECT_EQ(read["none"], json::array());
    EXPECT_EQ(read["key with \"quotes\""]["given"], true);
}

}  // namespace
