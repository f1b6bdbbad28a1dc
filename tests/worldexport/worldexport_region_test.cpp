// --bbox WEST,SOUTH,EAST,NORTH: what the value names (boxes across the 180th
// meridian among them), what is refused and how the refusal reads, and the
// filter that keeps a data format's stations inside the box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "records/export_record.hpp"
#include "records/region.hpp"
#include "records/region_filter.hpp"

namespace {

using records::parse_region;
using records::Region;

TEST(Region, ValuesThatNameABox) {
    struct Case {
        const char* text;
        records::Region region;
    };
    // Between them these cover a plus sign, fractions, exponents with either letter, WEST beyond
    // EAST, the outermost limits, which are still allowed, and a box shrunk to a single point.
    const Case cases[] = {
        {"5,45,10,48", {5, 45, 10, 48}},
        {"-10.5,-50,+20.25,-30", {-10.5, -50, 20.25, -30}},
        {"170,-50,-170,-30", {170, -50, -170, -30}},
        {"-180,-90,180,90", {-180, -90, 180, 90}},
        {"1e1,0,2E1,0.5", {10, 0, 20, 0.5}},
        {"3,4,3,4", {3, 4, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parse = records::parse_region(c.text);
        // The region is empty when parsing fails, so the test must stop here before it is
        // dereferenced below.
        ASSERT_TRUE(parse.region) << parse.error;
        EXPECT_EQ(parse.error, "");
        // Exact comparison of doubles is sound here because each number in the table, such as
        // 20.25 or 0.5, has an exact binary form.
        EXPECT_EQ(parse.region->west, c.region.west);
        EXPECT_EQ(parse.region->south, c.region.south);
        EXPECT_EQ(parse.region->east, c.region.east);
        EXPECT_EQ(parse.region->north, c.region.north);
    }
}

TEST(Region, MalformedValuesAreRefusedWithTheirWords) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each message repeats the value and then gives one complaint, the first met from the left. So
    // "1;2;3;4" fails as a bad WEST rather than as too few numbers, since without commas it is all
    // one field. Blanks, a doubled plus sign, nan and inf are refused, though common number
    // parsers take some of them. A trailing comma counts as a further field.
    const Case cases[] = {
        {"", "\"\": WEST is not a number: \"\""},
        {"1,2,3", "1,2,3: expected four numbers WEST,SOUTH,EAST,NORTH, found 3"},
        {"1,2,3,4,5", "1,2,3,4,5: expected four numbers WEST,SOUTH,EAST,NORTH, found more"},
        {"1,2,,4", "1,2,,4: EAST is not a number: \"\""},
        {"1,2,3,4,", "1,2,3,4,: expected four numbers WEST,SOUTH,EAST,NORTH, found more"},
        {"a,2,3,4", "a,2,3,4: WEST is not a number: \"a\""},
        {"1, 2,3,4", "1, 2,3,4: SOUTH is not a number: \" 2\""},
        {"1,2x,3,4", "1,2x,3,4: SOUTH is not a number: \"2x\""},
        {"nan,2,3,4", "nan,2,3,4: WEST is not a number: \"nan\""},
        {"1,2,inf,4", "1,2,inf,4: EAST is not a number: \"inf\""},
        {"++1,2,3,4", "++1,2,3,4: WEST is not a number: \"++1\""},
        {"1;2;3;4", "1;2;3;4: WEST is not a number: \"1;2;3;4\""},
        {"0,50,10,40", "0,50,10,40: SOUTH 50 is above NORTH 40"},
        {"0,-91,10,40", "0,-91,10,40: SOUTH -91 is beyond 90 degrees of latitude"},
        {"0,10,10,90.5", "0,10,10,90.5: NORTH 90.5 is beyond 90 degrees of latitude"},
        {"-180.01,0,10,10", "-180.01,0,10,10: WEST -180.01 is beyond 180 degrees of longitude"},
        {"0,0,181,10", "0,0,181,10: EAST 181 is beyond 180 degrees of longitude"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parse = records::parse_region(c.text);
        EXPECT_FALSE(parse.region);
        EXPECT_EQ(parse.error, c.error);
    }
}

TEST(Region, ABoxWithWestBeyondEastCrosses180) {
    const records::Region across = *records::parse_region("170,-50,-170,-30").region;
    EXPECT_TRUE(across.crosses_antimeridian());
    // EAST is carried past 180 so that it is larger than WEST: -170 becomes 190, and 190 - 170
    // gives a width of 20 degrees.
    EXPECT_EQ(across.unwrapped_east() - across.west, 20.0);
    struct Case {
        double latitude, longitude;
        bool inside;
    };
    // All four edges belong to the box, and 180 and -180 are the same meridian, so both are
    // inside. Points just past an edge, such as 169.9 or -50.01, are outside, as is longitude 0 in
    // the wide gap between -170 and 170. A coordinate that is NaN is never inside.
    const Case cases[] = {{-40, 175, true},    {-40, -175, true},  {-40, 180, true},  {-40, -180, true},
                          {-40, 170, true},    {-40, -170, true},  {-40, 169.9, false}, {-40, -169.9, false},
                          {-40, 0, false},     {-50, 175, true},   {-50.01, 175, false}, {-29.9, -175, false},
                          {-30, 175, true},    {-30, -170, true},  {-30, 170, true},  {-30.01, 175, true},
                          {NAN, 175, false},   {-40, NAN, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(across.contains(c.latitude, c.longitude), c.inside) << c.latitude << ", " << c.longitude;
    }
    // Here WEST is below EAST, so the longitude must lie between the two, and 175 and -175 are
    // both outside.
    const records::Region plain = *records::parse_region("-10,40,5,50").region;
    EXPECT_FALSE(plain.crosses_antimeridian());
    EXPECT_TRUE(plain.contains(45, 0));
    EXPECT_TRUE(plain.contains(40, -10));
    EXPECT_TRUE(plain.contains(50, 5));  // the north-east corner
    EXPECT_FALSE(plain.contains(50.01, 5));
    EXPECT_FALSE(plain.contains(45, 175));
    EXPECT_FALSE(plain.contains(45, -175));
}

// A writer that keeps the records it is handed.
struct Kept {
    std::vector<std::string> idents;
    int begins = 0, ends = 0;
    void begin() { ++begins; }
    // An ATIS record has no identifier, so it is noted as "atis"; a text that slipped through the
    // filter would then be plain to see in the list.
    void record(const records::ExportRecord& r) { idents.emplace_back(r.kind == records::RecordKind::atis ? "atis" : r.ident); }
    void end() { ++ends; }
};

TEST(Region, TheFilterHandsOnTheStationsInsideAndNoTexts) {
    using records::ExportRecord;
    using records::RecordKind;
    // The coordinates are optional so that a station can also be made without one, as NNO is
    // below.
    const auto at = [](records::RecordKind kind, const char* ident, std::optional<double> lat, std::optional<double> lon) {
        records::ExportRecord r;
        r.kind = kind;
        r.ident = ident;
        r.latitude_deg = lat;
        r.longitude_deg = lon;
        return r;
    };
    records::ExportRecord atis;
    atis.kind = records::RecordKind::atis;
    atis.text = "Information Alpha";
    Kept kept;
    // The filter passes records on to kept itself, so the test can read the outcome there once the
    // filter has run.
    records::RegionFilter<Kept> filter(kept, *records::parse_region("170,-50,-170,-30").region);
    filter.begin();
    // VIN and NIN are inside. The others each fail for one reason: the ATIS record has no
    // position, VOUT is too far west, NNO lacks a latitude, NOFF has a latitude of -120, far south
    // of the box, and VNOR is north of it.
    for (const records::ExportRecord& r :
         {at(records::RecordKind::vor, "VIN", -40, 175), at(records::RecordKind::ndb, "NIN", -45, -172), atis,
          at(records::RecordKind::vor, "VOUT", -40, 160), at(records::RecordKind::ndb, "NNO", std::nullopt, 175),
          at(records::RecordKind::ndb, "NOFF", -120, 175), at(records::RecordKind::vor, "VNOR", -20, 175)}) {
        filter.record(r);
    }
    filter.end();
    EXPECT_EQ(kept.idents, (std::vector<std::string>{"VIN", "NIN"}));
    // The start and end of the output must each reach the writer exactly once, however many
    // records were dropped, since a format may write its opening and closing parts there.
    EXPECT_EQ(kept.begins, 1);
    EXPECT_EQ(kept.ends, 1);
}

}  // namespace
