// The svg writer fed with records built here, its document read back with a
// strict XML parser: where the symbols land, the graticule, the labels and
// titles, texts that XML cannot take as they are, and the maps without
// stations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <regex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "map/graticule.hpp"
#include "map/map_projection.hpp"
#include "map/svg_map_writer.hpp"
#include "print/output.hpp"
#include "support/export_in_process.hpp"
#include "support/svg_document.hpp"

namespace {

using records::ExportRecord;
using records::RecordKind;

struct Map {
    std::string svg;
    std::uint64_t left_off = 0;
    worldexport::MapSummary summary;
};

// A run's calls, as the exporter makes them.
Map draw(const std::vector<records::ExportRecord>& records, std::vector<std::string> paths = {"world.scx"},
         worldexport::MapOptions options = {}) {
    Map map;
    const support::TempFile sink;
    {
        print::Output out(sink.file());
        worldexport::SvgMapWriter writer(out, std::move(paths), options);
        writer.begin();
        for (const records::ExportRecord& r : records) writer.record(r);
        writer.end();
        EXPECT_TRUE(out.flush());
        map.left_off = writer.stations_left_off();
        map.summary = writer.summary();
    }
    map.svg = sink.content();
    return map;
}

records::ExportRecord station(records::RecordKind kind, std::string_view ident, double latitude, double longitude) {
    records::ExportRecord r;
    r.file = "world.scx";
    r.kind = kind;
    r.offset = 1000;
    r.ident = ident;
    r.name = "SOMEWHERE";
    r.latitude_deg = latitude;
    r.longitude_deg = longitude;
    r.elevation_m = 100;
    r.elevation_ft = 328;
    r.frequency_khz = kind == records::RecordKind::vor ? 113000.0 : 400.0;
    return r;
}

records::ExportRecord vor(std::string_view ident, double latitude, double longitude) {
    return station(records::RecordKind::vor, ident, latitude, longitude);
}
records::ExportRecord ndb(std::string_view ident, double latitude, double longitude) {
    return station(records::RecordKind::ndb, ident, latitude, longitude);
}

const std::string kStation = "//s:g[@id='stations']/s:g";

struct Placed {
    double x, y;
};

// The station group's translate(x,y).
Placed position_of(const support::SvgDocument& doc, const std::string& group) {
    const std::string transform = doc.string(group + "/@transform");
    Placed p{NAN, NAN};
    EXPECT_EQ(std::sscanf(transform.c_str(), "translate(%lf,%lf)", &p.x, &p.y), 2) << transform;
    return p;
}

// Stations every 20 degrees or so from 179 W to 179 E: no band across 180
// is narrower than the whole globe once given its margins.
std::vector<records::ExportRecord> around_the_globe() {
    std::vector<records::ExportRecord> stations = {vor("VW", -60.0, -179.0), ndb("NE", 70.0, 179.0)};
    for (int k = 1; k < 18; ++k) stations.push_back(ndb("NAR", 10.0, -179.0 + k * (358.0 / 18)));
    return stations;
}

// Across 180 the western longitudes are counted on past it (+360).
double unwrapped(double longitude, bool across_180) { return across_180 && longitude < 0 ? longitude + 360 : longitude; }

struct PlacementCase {
    const char* what;
    std::vector<records::ExportRecord> stations;
    // The view, worked out by hand from the rules of the map: the box of the
    // positions, each span widened to at least half a degree about its
    // centre, a margin of 6% of the span on both sides, then moved back
    // onto the globe (or cut to it when wider); across 180 nothing is moved.
    worldexport::MapView view;
    bool across_180 = false;
};

TEST(SvgMap, SymbolsLandWhereTheProjectionPutsThem) {
    const std::vector<PlacementCase> cases = {
        {"a few stations at mid latitude",
         {vor("VAA", 47.25, 8.5), vor("VBB", 46.1, 10.2), ndb("NCC", 45.6, 7.1), ndb("NDD", 46.9, 9.95)},
         {45.501, 47.349, 6.914, 10.386}},
        {"one station: the box is widened", {vor("VSY", -33.9, 151.2)}, {-34.18, -33.62, 150.92, 151.48}},
        {"stations on one meridian: only the width is widened",
         {ndb("NA", 10.0, -20.0), ndb("NB", 14.0, -20.0)},
         {9.76, 14.24, -20.28, -19.72}},
        {"next to the north pole: moved back below 90",
         {vor("VNP", 89.9, 0.0), ndb("NNP", 89.8, 0.1)},
         {89.44, 90, -0.23, 0.33}},
        {"next to the south pole and the west limit: moved back, not cut",
         {vor("VSP", -89.9, -179.9), ndb("NSP", -89.8, -179.8)},
         {-90, -89.44, -180, -179.44}},
        {"at the east limit: moved back, not cut", {ndb("NEL", 0.0, 179.9), ndb("NEM", 0.1, 180.0)},
         {-0.23, 0.33, 179.44, 180}},
        {"a station at exactly -180 is on the west edge",
         {vor("VW", 10.0, -180.0), ndb("NB", 12.0, -175.0)},
         {9.88, 12.12, -180, -174.4}},
        {"all round the globe: cut to -180..180", around_the_globe(), {-67.8, 77.8, -180, 180}},
        {"both sides of 180, nearer across it: the view crosses it",
         {vor("VW", -40.0, -179.0), ndb("NE", -44.0, 178.5), ndb("NW", -41.0, -176.0)},
         {-44.24, -39.76, 178.17, 184.33},
         true},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Map map = draw(c.stations);
        EXPECT_EQ(map.left_off, 0u);
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();

        const worldexport::MapView& view = c.view;
        const double fx = doc.number("//s:rect[@id='frame']/@x");
        const double fy = doc.number("//s:rect[@id='frame']/@y");
        const double fw = doc.number("//s:rect[@id='frame']/@width");
        const double fh = doc.number("//s:rect[@id='frame']/@height");
        // Equirectangular, the width scaled by the cosine of the centre's
        // latitude; to the rounding of the document's numbers.
        const double centre = (view.south + view.north) / 2 * std::numbers::pi / 180;
        // The frame's sides are written to a hundredth of a unit.
        EXPECT_NEAR(fw / fh, (view.east - view.west) * std::cos(centre) / (view.north - view.south),
                    std::max(0.001 * fw / fh, 0.006 / fh));

        ASSERT_EQ(doc.count(kStation), c.stations.size());
        for (std::size_t i = 0; i < c.stations.size(); ++i) {
            const records::ExportRecord& r = c.stations[i];
            SCOPED_TRACE(std::string(r.ident));
            const std::string group = kStation + "[" + std::to_string(i + 1) + "]";
            EXPECT_EQ(doc.string(group + "/@class"), r.kind == records::RecordKind::vor ? "vor" : "ndb");
            const Placed p = position_of(doc, group);
            // The views' edges are given to the nearest thousandth of a
            // degree; a hundredth of a unit besides.
            const double dx = 0.0005 / (view.east - view.west) * fw + 0.011;
            const double dy = 0.0005 / (view.north - view.south) * fh + 0.011;
            EXPECT_NEAR(p.x, fx + (unwrapped(*r.longitude_deg, c.across_180) - view.west) / (view.east - view.west) * fw, dx);
            EXPECT_NEAR(p.y, fy + (view.north - *r.latitude_deg) / (view.north - view.south) * fh, dy);
        }
    }
}

TEST(SvgMap, GraticuleStepGivesAboutFourToTenLines) {
    struct Case {
        double extent;  // degrees
        int step;       // minutes
    };
    const Case cases[] = {{0.56, 5},     {0.75, 5},     {0.76, 10},   {1.5, 10},    {1.6, 15},   {2.25, 15},
                          {2.3, 30},     {4.5, 30},     {4.6, 60},    {9, 60},      {9.5, 120},  {18, 120},
                          {18.5, 300},   {45, 300},     {46, 600},    {90, 600},    {91, 900},   {135, 900},
                          {136, 1800},   {270, 1800},   {360, 1800}};
    for (const Case& c : cases) {
        EXPECT_EQ(worldexport::graticule_step_minutes(c.extent), c.step) << "extent " << c.extent;
    }
    // Whatever the extent and wherever the view lies, 3 to 10 lines, 4 or
    // more for most views.
    int below_four = 0, views = 0;
    for (double extent = 0.56; extent <= 270; extent *= 1.013) {
        for (double low = -90; low + extent <= 180; low += 7.3) {
            const auto lines = worldexport::graticule_lines(low, low + extent);
            EXPECT_GE(lines.count, 3) << low << " + " << extent;
            EXPECT_LE(lines.count, 10) << low << " + " << extent;
            below_four += lines.count < 4 ? 1 : 0;
            ++views;
        }
    }
    EXPECT_LT(below_four * 20, views);
}

TEST(SvgMap, GraticuleLabelsNameTheSide) {
    struct Case {
        int minutes;
        const char* latitude;
        const char* longitude;
    };
    const Case cases[] = {
        {30 * 60, "30\u00B0N", "30\u00B0E"},          {-15 * 60, "15\u00B0S", "15\u00B0W"},
        {0, "0\u00B0", "0\u00B0"},                     {47 * 60 + 30, "47\u00B030\u2032N", "47\u00B030\u2032E"},
        {-(8 * 60 + 5), "8\u00B05\u2032S", "8\u00B05\u2032W"}, {-10, "0\u00B010\u2032S", "0\u00B010\u2032W"},
        {180 * 60, "180\u00B0N", "180\u00B0"},         {-180 * 60, "180\u00B0S", "180\u00B0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(worldexport::latitude_label(c.minutes), c.latitude);
        EXPECT_EQ(worldexport::longitude_label(c.minutes), c.longitude);
    }

    // A map over 44.6..47.4 N and 1.5 W..3.5 E: lines each 30 minutes and
    // each degree, labelled.
    const Map map = draw({vor("VAA", 44.8, -1.2), ndb("NBB", 47.2, 3.2)});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    const std::vector<std::string> labels = doc.strings("//s:g[@id='graticule-labels']/s:text");
    const std::vector<std::string> expected = {
        "45\u00B0N", "45\u00B030\u2032N", "46\u00B0N", "46\u00B030\u2032N", "47\u00B0N",
        "1\u00B0W",  "0\u00B0",  "1\u00B0E",  "2\u00B0E",  "3\u00B0E"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(doc.count("//s:g[@id='graticule']/s:line"), expected.size());
    // Each line where the projection puts it: the parallels evenly spaced
    // between the frame's edges, in the order of the labels.
    const double top = doc.number("//s:rect[@id='frame']/@y");
    const double height = doc.number("//s:rect[@id='frame']/@height");
    // The stations' box, 44.8..47.2 by -1.2..3.2, with 6% of each span on
    // either side.
    const worldexport::MapView view{44.656, 47.344, -1.464, 3.464};
    const std::vector<std::string> ys = doc.strings("//s:g[@id='graticule']/s:line/@y1");
    for (int i = 0; i < 5; ++i) {
        const double latitude = 45 + 0.5 * i;
        EXPECT_NEAR(std::stod(ys[i]), top + (view.north - latitude) / (view.north - view.south) * height, 0.011);
    }
}

TEST(SvgMap, LabelsAndTitlesReadAsOnAChart) {
    records::ExportRecord a = vor("VAB", 40.0, 10.0);
    a.frequency_khz = 112300.0;
    a.name = "ALDERMOOR";
    a.elevation_ft = 4101;
    a.offset = 777;
    records::ExportRecord b = vor("VCD", 40.5, 10.5);
    b.frequency_khz = 108050.0;
    b.course_deg = 271.5;
    records::ExportRecord c = vor("VNF", 40.2, 10.2);
    c.frequency_khz.reset();  // a channel past the table
    records::ExportRecord d = ndb("NAB", 40.1, 10.1);
    d.frequency_khz = 344.5;
    records::ExportRecord e = ndb("NCD", 40.3, 10.3);
    e.frequency_khz = 344.0;
    records::ExportRecord f = ndb("NEF", 40.4, 10.4);
    f.frequency_khz = 1750.2;
    f.file = "other.scx";
    records::ExportRecord g = ndb("", 40.6, 10.6);
    g.frequency_khz = 415.0;

    const Map map = draw({a, b, c, d, e, f, g}, {"world.scx", "other.scx"});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    const std::vector<std::string> labels = doc.strings(kStation + "/s:text");
    const std::vector<std::string> expected = {"VAB 112.30", "VCD 108.05", "VNF",  "NAB 344.5",
                                               "NCD 344",    "NEF 1750.2", "415"};
    EXPECT_EQ(labels, expected);

    EXPECT_EQ(doc.string(kStation + "[1]/s:title"), "ALDERMOOR (VAB)\nVOR 112.30 MHz\nelevation 4101 ft\nworld.scx, offset 777");
    EXPECT_EQ(doc.string(kStation + "[2]/s:title"),
              "SOMEWHERE (VCD)\nVOR 108.05 MHz, course 271.5\u00B0\nelevation 328 ft\nworld.scx, offset 1000");
    EXPECT_EQ(doc.string(kStation + "[3]/s:title"),
              "SOMEWHERE (VNF)\nVOR frequency unknown\nelevation 328 ft\nworld.scx, offset 1000");
    EXPECT_EQ(doc.string(kStation + "[6]/s:title"),
              "SOMEWHERE (NEF)\nNDB 1750.2 kHz\nelevation 328 ft\nother.scx, offset 1000");

    EXPECT_EQ(doc.string("//s:text[@id='title']"), "world.scx and other.scx: 3 VORs, 4 NDBs");
    EXPECT_EQ(doc.string("/s:svg/s:title"), "Navaids of world.scx and other.scx");
    EXPECT_EQ(doc.count("//s:text[@id='note']"), 0u);
    EXPECT_EQ(map.left_off, 0u);
}

TEST(SvgMap, CourseLinePointsClockwiseFromNorth) {
    struct Case {
        double course;
        double dx, dy;  // on the page, y downwards
    };
    const Case cases[] = {{0, 0, -14}, {90, 14, 0}, {180, 0, 14}, {225, -9.9, 9.9}, {300, -12.12, -7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        records::ExportRecord r = vor("VCR", 50.0, 5.0);
        r.course_deg = c.course;
        const Map map = draw({r});
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        EXPECT_NEAR(doc.number(kStation + "/s:line/@x2"), c.dx, 0.011);
        EXPECT_NEAR(doc.number(kStation + "/s:line/@y2"), c.dy, 0.011);
        EXPECT_EQ(doc.count(kStation + "/s:line/@x1"), 0u);  // from the centre
    }
    // Without a course, or with one that is no angle, no line.
    records::ExportRecord plain = vor("VPL", 50.0, 5.0);
    records::ExportRecord broken = vor("VBR", 50.1, 5.1);
    broken.course_deg = std::numeric_limits<double>::quiet_NaN();
    const Map map = draw({plain, broken});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.count(kStation), 2u);
    EXPECT_EQ(doc.count(kStation + "/s:line"), 0u);
}

TEST(SvgMap, TextsAreEscapedAndDecoded) {
    records::ExportRecord r = vor("X&Y", 10.0, 10.0);
    r.name = "A<B & \"C\" 'D'>";
    records::ExportRecord controls = ndb("N\x01", 10.2, 10.2);
    // Code page 437: 0x82 is e acute, 0x9B a cent sign, 0xE1 sharp s; the C0
    // controls other than tab, line feed and carriage return cannot be held.
    controls.name = "\x02" "CAF\x82\tX\x1F" "\x9B\xE1\r\n";
    const Map map = draw({r, controls}, {"a<b&c\".scx"});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.string(kStation + "[1]/s:text"), "X&Y 113.00");
    EXPECT_TRUE(doc.string(kStation + "[1]/s:title").starts_with("A<B & \"C\" 'D'> (X&Y)\n"));
    EXPECT_EQ(doc.string(kStation + "[2]/s:text"), "N\uFFFD 400");
    EXPECT_TRUE(doc.string(kStation + "[2]/s:title")
                    .starts_with("\uFFFD" "CAF\u00E9\tX\uFFFD\u00A2\u00DF\r\n (N\uFFFD)\n"));
    EXPECT_EQ(doc.string("//s:text[@id='title']"), "a<b&c\".scx: 1 VOR, 1 NDB");

    // Every byte a name can hold: the document still parses.
    std::string every;
    for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
    records::ExportRecord all = vor("ALL", 0, 0);
    all.name = every;
    all.ident = every;
    const support::SvgDocument all_doc(draw({all}).svg);
    ASSERT_TRUE(all_doc.ok()) << all_doc.error();
    const std::string title = all_doc.string(kStation + "/s:title");
    EXPECT_NE(title.find("\uFFFD\t\n\uFFFD\uFFFD\r\uFFFD"), std::string::npos);  // 0x08 to 0x0E
    EXPECT_NE(title.find(" !\"#$%&'()*+,-./0123456789:;<=>?"), std::string::npos);
    EXPECT_NE(title.find("\u25A0\u00A0"), std::string::npos);   // 0xFE, 0xFF
}

TEST(SvgMap, PathsThatAreNotUtf8StillGiveADocument) {
    const Map map = draw({vor("VAA", 1, 1)}, {"caf\xE9.scx", "gr\xC3\xB6\xC3\x9F" "e.scx", "\xED\xA0\x80.scx", "x\xF4"});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.string("//s:text[@id='title']"),
              "caf\uFFFD.scx, gr\u00F6\u00DFe.scx, \uFFFD\uFFFD\uFFFD.scx and 1 more file: 1 VOR, 0 NDBs");
}

TEST(SvgMap, WithoutStationsTheMapSaysSo) {
    records::ExportRecord placement;
    placement.kind = records::RecordKind::placement;
    placement.text = "Runway 09";
    records::ExportRecord atis;
    atis.kind = records::RecordKind::atis;
    atis.frequency_khz = 127500;
    atis.text = "Information Alpha";
    for (const auto& records : {std::vector<records::ExportRecord>{}, std::vector<records::ExportRecord>{placement, atis}}) {
        const Map map = draw(records, {"empty.scx"});
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        EXPECT_EQ(doc.string("//s:text[@id='note']"), "No VOR or NDB station to show");
        EXPECT_EQ(doc.string("//s:text[@id='title']"), "empty.scx: 0 VORs, 0 NDBs");
        EXPECT_EQ(doc.count(kStation), 0u);
        EXPECT_EQ(doc.count("//s:rect[@id='frame']"), 0u);
        // An A4 sheet, landscape, its viewBox in CSS pixels.
        EXPECT_EQ(doc.string("/s:svg/@width"), "297mm");
        EXPECT_EQ(doc.string("/s:svg/@height"), "210mm");
        EXPECT_EQ(doc.string("/s:svg/@viewBox"), "0 0 1122.52 793.7");
        EXPECT_EQ(map.left_off, 0u);
    }
}

TEST(SvgMap, StationsOffTheGlobeAreLeftOffAndCounted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    records::ExportRecord no_latitude = vor("VNL", 0, 0);
    no_latitude.latitude_deg.reset();
    const std::vector<records::ExportRecord> records = {vor("VHI", 120.5, 10), ndb("NLO", -90.01, 10), vor("VNA", nan, 10),
                                               ndb("NIN", 10, inf),    ndb("NLN", 10, -180.5), no_latitude,
                                               vor("VOK", 48.0, 11.0)};
    const Map map = draw(records);
    EXPECT_EQ(map.left_off, 6u);
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    ASSERT_EQ(doc.count(kStation), 1u);
    EXPECT_EQ(doc.string(kStation + "/s:text"), "VOK 113.00");
    // The view is that of the one station placed: it lies at its centre.
    const Placed p = position_of(doc, kStation);
    EXPECT_NEAR(p.x, doc.number("//s:rect[@id='frame']/@x") + doc.number("//s:rect[@id='frame']/@width") / 2, 0.011);
    EXPECT_NEAR(p.y, doc.number("//s:rect[@id='frame']/@y") + doc.number("//s:rect[@id='frame']/@height") / 2, 0.011);
    EXPECT_EQ(doc.string("//s:text[@id='title']"),
              "world.scx: 1 VOR, 0 NDBs; 6 stations left off (no position on the globe)");

    // Only stations that cannot be placed: the map says there is nothing to show.
    const Map none = draw({vor("VHI", 95, 10)});
    EXPECT_EQ(none.left_off, 1u);
    const support::SvgDocument none_doc(none.svg);
    ASSERT_TRUE(none_doc.ok()) << none_doc.error();
    EXPECT_EQ(none_doc.count("//s:text[@id='note']"), 1u);
}

// Stations gathered round a few centres, dense where they meet: the same
// every time (a fixed linear congruential sequence).
std::vector<records::ExportRecord> clustered(std::size_t count) {
    std::vector<records::ExportRecord> stations;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    const double centres[][2] = {{48, 8}, {40, -80}, {35, 135}, {-30, 150}};
    for (std::size_t i = 0; i < count; ++i) {
        const double* c = centres[i % 4];
        const double lat = c[0] + (next() + next() + next() - 1.5) * 8;
        const double lon = c[1] + (next() + next() + next() - 1.5) * 12;
        const std::string ident = std::string(1, static_cast<char>('A' + i % 26)) +
                                  static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i / 676 % 26);
        static std::deque<std::string> idents;  // the records view their texts; a deque keeps them in place
        idents.push_back(ident);
        stations.push_back(i % 3 == 0 ? ndb(idents.back(), lat, lon) : vor(idents.back(), lat, lon));
    }
    return stations;
}

TEST(SvgMap, TheSheetIsAnALandscapeInMillimetresWithItsViewBox) {
    struct Case {
        worldexport::Paper paper;
        const char* width;
        const char* height;
        const char* view_box;
    };
    const Case cases[] = {
        {worldexport::Paper::a4, "297mm", "210mm", "0 0 1122.52 793.7"},
        {worldexport::Paper::a3, "420mm", "297mm", "0 0 1587.4 1122.52"},
        {worldexport::Paper::a2, "594mm", "420mm", "0 0 2245.04 1587.4"},
        {worldexport::Paper::a1, "841mm", "594mm", "0 0 3178.58 2245.04"},
        {worldexport::Paper::a0, "1189mm", "841mm", "0 0 4493.86 3178.58"},
    };
    const std::vector<records::ExportRecord> stations = clustered(3000);
    std::uint64_t labelled_before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const Map map = draw(stations, {"world.scx"}, {c.paper, std::nullopt});
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        EXPECT_EQ(doc.string("/s:svg/@width"), c.width);
        EXPECT_EQ(doc.string("/s:svg/@height"), c.height);
        EXPECT_EQ(doc.string("/s:svg/@viewBox"), c.view_box);
        // The map inside the sheet, its labels at the same size on each:
        // a larger sheet has room for more of them.
        const double page_width = std::stod(std::string(c.view_box).substr(4));
        EXPECT_LE(doc.number("//s:rect[@id='frame']/@x") + doc.number("//s:rect[@id='frame']/@width"), page_width);
        EXPECT_EQ(doc.count(kStation + "/s:text"), map.summary.labelled);
        EXPECT_GT(map.summary.labelled, labelled_before);
        labelled_before = map.summary.labelled;
    }
    EXPECT_EQ(worldexport::paper_named("a3"), worldexport::Paper::a3);
    EXPECT_EQ(worldexport::paper_named("A0"), worldexport::Paper::a0);
    EXPECT_FALSE(worldexport::paper_named("A5"));
    EXPECT_FALSE(worldexport::paper_named("B4"));
    EXPECT_FALSE(worldexport::paper_named(""));
}

// The legend's counts as a reader reads them: digits in groups of three
// from the right, the first of one to three digits.
bool reads_as_grouped(const std::string& number) {
    static const std::regex grouped("[0-9]{1,3}(,[0-9]{3})*");
    return std::regex_match(number, grouped);
}

std::uint64_t grouped_value(const std::string& number) {
    std::uint64_t n = 0;
    for (const char c : number)
        if (c != ',') n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

TEST(SvgMap, TheSheetLiesAsTheViewUnlessTold) {
    // The view's shape after the cosine of its centre's latitude: New York's
    // 5 by 5 degrees at 40.5 N is 3.8 wide to 5 tall, Europe's 40 by 25 at
    // 47.5 N 27 to 25, a band across the equator 30 by 31.
    using worldexport::Orientation;
    using worldexport::Paper;
    struct Case {
        const char* what;
        const char* bbox;
        Paper paper;
        Orientation orientation;
        bool portrait;
    };
    const Case cases[] = {
        {"New York", "-76,38,-71,43", Paper::a4, Orientation::follow_view, true},
        {"Europe", "-10,35,30,60", Paper::a4, Orientation::follow_view, false},
        {"Chile", "-80,-56,-60,-17", Paper::a2, Orientation::follow_view, true},
        {"a band across the equator", "0,-15.5,30,15.5", Paper::a3, Orientation::follow_view, true},
        {"the same band a little wider", "0,-15.5,32,15.5", Paper::a3, Orientation::follow_view, false},
        {"New York asked landscape", "-76,38,-71,43", Paper::a4, Orientation::landscape, false},
        {"Europe asked portrait", "-10,35,30,60", Paper::a0, Orientation::portrait, true},
        {"the world", "-180,-90,180,90", Paper::a1, Orientation::follow_view, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto region = records::parse_region(c.bbox).region;
        ASSERT_TRUE(region);
        const Map map = draw({vor("VOK", region->south + 1, region->west + 1)}, {"world.scx"},
                             {c.paper, *region, c.orientation});
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        const worldexport::PaperSize& size = worldexport::paper_size(c.paper);
        const double long_mm = size.width_mm;
        const double short_mm = size.height_mm;
        EXPECT_EQ(map.summary.portrait, c.portrait);
        const auto mm = [](double v) { return std::to_string(static_cast<int>(v)) + "mm"; };
        EXPECT_EQ(doc.string("/s:svg/@width"), mm(c.portrait ? short_mm : long_mm));
        EXPECT_EQ(doc.string("/s:svg/@height"), mm(c.portrait ? long_mm : short_mm));
        const std::string legend = doc.string("//s:g[@id='legend']");
        EXPECT_NE(legend.find(std::string("sheet ") + std::string(size.name) + (c.portrait ? " portrait." : " landscape.")),
                  std::string::npos)
            << legend;
        // The frame inside the sheet, filling it one way.
        std::string view_box = doc.string("/s:svg/@viewBox");
        double vx = 0, vy = 0, vw = 0, vh = 0;
        ASSERT_EQ(std::sscanf(view_box.c_str(), "%lf %lf %lf %lf", &vx, &vy, &vw, &vh), 4) << view_box;
        EXPECT_EQ(vw > vh, !c.portrait);
        const double fx = doc.number("//s:rect[@id='frame']/@x");
        const double fy = doc.number("//s:rect[@id='frame']/@y");
        const double fw = doc.number("//s:rect[@id='frame']/@width");
        const double fh = doc.number("//s:rect[@id='frame']/@height");
        EXPECT_GT(fx, 0);
        EXPECT_GT(fy, 0);
        EXPECT_LT(fx + fw, vw);
        EXPECT_LT(fy + fh, vh);
        EXPECT_TRUE(fw > 0.8 * vw || fh > 0.7 * vh) << fw << " x " << fh << " on " << vw << " x " << vh;
    }
    struct Named {
        const char* text;
        std::optional<worldexport::Sheet> sheet;
    };
    const Named names[] = {
        {"A4", worldexport::Sheet{Paper::a4, Orientation::follow_view}},
        {"a3", worldexport::Sheet{Paper::a3, Orientation::follow_view}},
        {"A2-portrait", worldexport::Sheet{Paper::a2, Orientation::portrait}},
        {"A0-landscape", worldexport::Sheet{Paper::a0, Orientation::landscape}},
        {"A4-", std::nullopt},
        {"A4-upright", std::nullopt},
        {"A4-portrait-landscape", std::nullopt},
        {"-portrait", std::nullopt},
        {"A5-portrait", std::nullopt},
    };
    for (const Named& n : names) {
        SCOPED_TRACE(n.text);
        const auto sheet = worldexport::sheet_named(n.text);
        ASSERT_EQ(sheet.has_value(), n.sheet.has_value());
        if (!sheet) continue;
        EXPECT_EQ(sheet->paper, n.sheet->paper);
        EXPECT_EQ(sheet->orientation, n.sheet->orientation);
    }
}

TEST(SvgMap, TheLegendsSuggestionIsWhatThatSheetLabels) {
    // Crowded maps with most stations unlabelled: the legend names the
    // smallest sheet, the way this one lies, that labels more than half, or
    // what A0 labels; a run at that sheet labels as many, and the sheet
    // before it no more than half.
    using worldexport::Paper;
    struct Case {
        const char* what;
        std::vector<records::ExportRecord> stations;
        std::optional<records::Region> region;
    };
    const Case cases[] = {
        {"3,000 clustered", clustered(3000), std::nullopt},
        {"20,000 clustered", clustered(20000), std::nullopt},
        {"a cluster's box", clustered(8000), records::parse_region("-4,40,20,56").region},
    };
    std::vector<bool> reached_half;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Map a4 = draw(c.stations, {"world.scx"}, {Paper::a4, c.region});
        const support::SvgDocument doc(a4.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        const std::uint64_t stations = a4.summary.vors + a4.summary.ndbs;
        ASSERT_LT(2 * a4.summary.labelled, stations) << "labels more than half already";
        ASSERT_TRUE(a4.summary.suggested);
        const std::string legend = doc.string("//s:g[@id='legend']");
        const std::smatch found = [&] {
            std::smatch m;
            std::regex_search(legend, m, std::regex("(A[0-4]) would label ([0-9,]+) of ([0-9,]+)\\."));
            return m;
        }();
        ASSERT_FALSE(found.empty()) << legend;
        const worldexport::Paper paper = *worldexport::paper_named(found[1].str());
        EXPECT_EQ(paper, *a4.summary.suggested);
        const std::uint64_t would = grouped_value(found[2].str());
        EXPECT_EQ(grouped_value(found[3].str()), stations);
        const worldexport::Orientation way =
            a4.summary.portrait ? worldexport::Orientation::portrait : worldexport::Orientation::landscape;
        const Map there = draw(c.stations, {"world.scx"}, {paper, c.region, way});
        EXPECT_EQ(there.summary.labelled, would);
        EXPECT_EQ(support::SvgDocument(there.svg).count(kStation + "/s:text"), would);
        reached_half.push_back(2 * would > stations);
        if (paper != Paper::a0) {
            EXPECT_GT(2 * would, stations);
        }
        const auto before = static_cast<Paper>(static_cast<int>(paper) - 1);
        if (before != Paper::a4) {
            EXPECT_LE(2 * draw(c.stations, {"world.scx"}, {before, c.region, way}).summary.labelled, stations);
        }
    }
    // Both kinds of suggestion are seen: a sheet that labels more than half,
    // and A0 that does not.
    EXPECT_NE(std::find(reached_half.begin(), reached_half.end(), true), reached_half.end());
    EXPECT_NE(std::find(reached_half.begin(), reached_half.end(), false), reached_half.end());
}

TEST(SvgMap, TheLegendSuggestsNoSheetWhenHalfTheStationsAreLabelled) {
    // Two VORs on one spot: one dot, one label, half the stations; a third
    // on the spot leaves fewer than half labelled.
    const Map half = draw({vor("VPA", 45.0, 7.0), vor("VPB", 45.0, 7.0)});
    ASSERT_EQ(half.summary.labelled, 1u);
    EXPECT_FALSE(half.summary.suggested);
    const support::SvgDocument doc(half.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.string("//s:g[@id='legend']").find("would label"), std::string::npos);
    const Map third = draw({vor("VPA", 45.0, 7.0), vor("VPB", 45.0, 7.0), vor("VPC", 45.0, 7.0)});
    ASSERT_EQ(third.summary.labelled, 1u);
    EXPECT_TRUE(third.summary.suggested);
}

TEST(SvgMap, AVorAndAnNdbOnOneSiteShareOneSymbol) {
    // 0.1 NM is 1/600 of a degree of latitude, and of longitude times the
    // cosine of the latitude: at 60 N twice that in longitude.
    struct Case {
        const char* what;
        std::vector<records::ExportRecord> stations;
        bool shared;
    };
    const Case cases[] = {
        {"on one spot", {vor("VSA", 45.0, 7.0), ndb("NSA", 45.0, 7.0)}, true},
        {"0.09 NM north", {ndb("NSA", 45.0, 7.0), vor("VSA", 45.0015, 7.0)}, true},
        {"0.11 NM north", {vor("VSA", 45.0, 7.0), ndb("NSA", 45.00183, 7.0)}, false},
        {"0.09 NM east at 60 N", {vor("VSA", 60.0, 7.0), ndb("NSA", 60.0, 7.003)}, true},
        {"0.11 NM east at 60 N", {vor("VSA", 60.0, 7.0), ndb("NSA", 60.0, 7.00367)}, false},
        {"0.06 NM across 180", {vor("VSA", 0.0, 179.9995), ndb("NSA", 0.0, -179.9995)}, true},
        {"0.12 NM across 180", {vor("VSA", 0.0, 179.999), ndb("NSA", 0.0, -179.999)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Map map = draw(c.stations);
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        EXPECT_EQ(map.summary.on_site, c.shared ? 1u : 0u);
        const std::string legend = doc.string("//s:g[@id='legend']");
        EXPECT_EQ(legend.find("VOR and NDB on one site") != std::string::npos, c.shared) << legend;
        if (!c.shared) {
            // Apart, their symbols lie on each other: two dots.
            EXPECT_EQ(map.summary.dotted, 2u);
            EXPECT_EQ(doc.count(kStation + "[@class='ndb site']"), 0u);
            continue;
        }
        EXPECT_EQ(map.summary.dotted, 0u);
        EXPECT_EQ(doc.count(kStation), 2u);
        EXPECT_EQ(doc.count(kStation + "/s:title"), 2u);
        // The NDB's disc, then the VOR's hexagon on it, at the VOR's place.
        EXPECT_EQ(doc.strings(kStation + "/@class"), (std::vector<std::string>{"ndb site", "vor"}));
        EXPECT_EQ(doc.number(kStation + "[1]/s:circle/@r"), worldexport::kOnSiteRadius);
        EXPECT_EQ(doc.string(kStation + "[1]/@transform"), doc.string(kStation + "[2]/@transform"));
        EXPECT_EQ(doc.count(kStation + "[2]/s:path"), 1u);
        // Both labelled about the one symbol, clear of its disc.
        EXPECT_EQ(doc.count(kStation + "/s:text"), 2u);
    }
    // Two NDBs on a VOR's site: the first handed in shares its symbol.
    const Map map = draw({vor("VSA", 45.0, 7.0), ndb("NSA", 45.0, 7.0), ndb("NSB", 45.0, 7.0), vor("VFA", 47, 9)});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(map.summary.on_site, 0u);  // and the second NDB crowds them into dots
    EXPECT_EQ(map.summary.dotted, 3u);
}

TEST(SvgMap, WhereSymbolsWouldPileUpTheyBecomeDotsAndTheRestKeepTheirs) {
    // Three stations a few hundred metres apart (their symbols would lie on
    // each other) and one well away: the three go to the density layer, the
    // lone one keeps its symbol. So it goes on a crowded world: the rule is
    // where the crowding is, not how many stations there are.
    struct Case {
        const char* what;
        std::vector<records::ExportRecord> stations;
        std::optional<std::uint64_t> dotted;  // none: not known by hand
    };
    const Case cases[] = {
        {"a pile and a lone station",
         {vor("VPA", 45.0, 7.0), vor("VPB", 45.003, 7.004), ndb("NPC", 44.998, 6.997), vor("VLO", 46.5, 9.0)},
         3},
        {"stations apart", {vor("VPA", 45.0, 7.0), vor("VPB", 45.5, 7.5), ndb("NPC", 44.5, 6.5)}, 0},
        {"a clustered world", clustered(5001), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Map map = draw(c.stations);
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        const std::uint64_t count = c.stations.size();
        EXPECT_EQ(map.summary.vors + map.summary.ndbs, count);
        if (c.dotted) {
            EXPECT_EQ(map.summary.dotted, *c.dotted);
        }
        EXPECT_EQ(map.summary.density, map.summary.dotted > 0);
        // Every station with a symbol is drawn on its own with its title;
        // of the dots only the labelled ones.
        const std::uint64_t symbols = count - map.summary.dotted;
        EXPECT_EQ(doc.count(kStation + "[not(contains(@class,'dot'))]"), symbols);
        EXPECT_EQ(doc.count(kStation + "/s:title"), doc.count(kStation));
        EXPECT_EQ(doc.count(kStation + "/s:text"), map.summary.labelled);
        if (map.summary.dotted == 0) {
            EXPECT_EQ(doc.count("//s:g[@id='density']"), 0u);
            continue;
        }
        EXPECT_GT(symbols, 0u);
        // A dot per cell: as many "h0" as dots, no more than the stations.
        for (const char* kind : {"vor", "ndb"}) {
            const std::string d = doc.string("//s:g[@id='density']/s:path[@class='" + std::string(kind) + "']/@d");
            std::size_t dots = 0;
            for (std::size_t at = d.find("h0"); at != std::string::npos; at = d.find("h0", at + 1)) ++dots;
            EXPECT_EQ(dots, std::string(kind) == "vor" ? map.summary.vor_dots : map.summary.ndb_dots);
        }
        EXPECT_LE(map.summary.vor_dots + map.summary.ndb_dots, map.summary.dotted);
    }
    // The clustered world of 5,001: crowded in its middles, so some dots,
    // and most stations keep their symbol.
    const Map world = draw(clustered(5001));
    EXPECT_GT(world.summary.dotted, 0u);
    EXPECT_LT(world.summary.dotted, 5001u);
}

// The area two discs of radius r share with their centres d apart (a lens).
double lens_area(double r, double d) {
    if (d >= 2 * r) return 0;
    return 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
}

TEST(SvgMap, TwoSymbolsCrowdWhenTheyShareMoreThanHalfOfOne) {
    // Two VORs side by side (each symbol a disc of 5.5 CSS pixels about its
    // hexagon), moved apart in longitude so that their discs share from 60%
    // down to 30% of one: they become dots while they share more than half.
    constexpr double kVorDisc = 5.5;
    double half_apart = 0;  // where the lens is half a disc, by halving
    for (double near = 0, far = 2 * kVorDisc; far - near > 1e-9;) {
        half_apart = (near + far) / 2;
        (lens_area(kVorDisc, half_apart) > std::numbers::pi * kVorDisc * kVorDisc / 2 ? near : far) = half_apart;
    }
    // Two stations far off fix the view; x is linear in longitude, so the
    // pixels per degree come from one map with the pair well apart.
    const auto pair_at = [](double east) {
        return std::vector<ExportRecord>{vor("VPA", 45.0, 7.0), vor("VPB", 45.0, 7.0 + east), ndb("NFA", 44.0, 6.0),
                                         ndb("NFB", 46.0, 8.0)};
    };
    const Map apart = draw(pair_at(0.2));
    const support::SvgDocument doc(apart.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    ASSERT_EQ(apart.summary.dotted, 0u);
    const double px_per_degree = (position_of(doc, kStation + "[contains(s:title, '(VPB)')]").x -
                                 position_of(doc, kStation + "[contains(s:title, '(VPA)')]").x) /
                                0.2;
    ASSERT_GT(px_per_degree, 0);
    for (const double shared : {0.6, 0.52, 0.48, 0.4, 0.3}) {
        SCOPED_TRACE(shared);
        double d = 0;  // the distance at which the lens is that share
        for (double near = 0, far = 2 * kVorDisc; far - near > 1e-9;) {
            d = (near + far) / 2;
            (lens_area(kVorDisc, d) > shared * std::numbers::pi * kVorDisc * kVorDisc ? near : far) = d;
        }
        EXPECT_EQ(draw(pair_at(d / px_per_degree)).summary.dotted, shared > 0.5 ? 2u : 0u) << d << " px, half at " << half_apart;
    }
}

TEST(SvgMap, TheLegendCountsTheLabelledAndTheUnlabelledAsTheMapHasThem) {
    // Counts of one, three, four and five digits: the sample-sized map, the
    // clustered worlds on A4 and A0.
    struct Case {
        std::size_t stations;
        worldexport::Paper paper;
    };
    const Case cases[] = {{7, worldexport::Paper::a4},
                          {3000, worldexport::Paper::a4},
                          {3000, worldexport::Paper::a0},
                          {12000, worldexport::Paper::a0}};
    std::vector<std::size_t> widths;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stations) + " at " + std::string(worldexport::paper_size(c.paper).name));
        const Map map = draw(clustered(c.stations), {"world.scx"}, {c.paper, std::nullopt});
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        const std::string legend = doc.string("//s:g[@id='legend']");
        const std::string labelled_word = " labelled, ";
        const std::string without_word = " without room for a label";
        const std::size_t labelled_at = legend.find(labelled_word);
        const std::size_t without_at = legend.find(without_word);
        ASSERT_NE(labelled_at, std::string::npos) << legend;
        ASSERT_NE(without_at, std::string::npos) << legend;
        const std::size_t labelled_from = legend.find_last_of(" ;", labelled_at - 1) + 1;
        const std::string labelled = legend.substr(labelled_from, labelled_at - labelled_from);
        const std::size_t without_from = labelled_at + labelled_word.size();
        const std::string without = legend.substr(without_from, without_at - without_from);
        EXPECT_TRUE(reads_as_grouped(labelled)) << labelled;
        EXPECT_TRUE(reads_as_grouped(without)) << without;
        // The labels the map holds, and the stations left without one.
        const std::uint64_t texts = doc.count(kStation + "/s:text");
        EXPECT_EQ(grouped_value(labelled), texts);
        EXPECT_EQ(grouped_value(without), c.stations - texts);
        widths.push_back(std::to_string(texts).size());
        widths.push_back(std::to_string(c.stations - texts).size());
    }
    // The table reaches counts of one to five digits, where a separator
    // goes wrong.
    for (const std::size_t digits : {1u, 3u, 4u, 5u})
        EXPECT_NE(std::find(widths.begin(), widths.end(), digits), widths.end()) << digits << " digits";
}

TEST(SvgMap, EveryDotOfTheDensityLayerHasOneLabelAtMost) {
    // Crowded worlds on small and large sheets: every labelled dot is drawn
    // once, at its dot, and no two labelled dots share a place.
    for (const worldexport::Paper paper : {worldexport::Paper::a4, worldexport::Paper::a2, worldexport::Paper::a0}) {
        SCOPED_TRACE(std::string(worldexport::paper_size(paper).name));
        const Map map = draw(clustered(20000), {"world.scx"}, {paper, std::nullopt});
        const support::SvgDocument doc(map.svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        const std::vector<std::string> at = doc.strings(kStation + "[contains(@class,'dot')]/@transform");
        ASSERT_GT(at.size(), 0u);
        std::vector<std::string> places = at;
        std::sort(places.begin(), places.end());
        EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end())
            << "a dot labelled twice, at " << *std::adjacent_find(places.begin(), places.end());
        EXPECT_EQ(doc.count(kStation + "[contains(@class,'dot')]/s:text"), at.size());
    }
    // A pile of five on one spot, with room all round: one dot, one label.
    const std::vector<records::ExportRecord> pile = {vor("VPA", 45.0, 7.0), vor("VPB", 45.0, 7.0), ndb("NPC", 45.0, 7.0),
                                            vor("VPD", 45.0, 7.0), ndb("NPE", 45.0, 7.0), vor("VLO", 47.0, 9.0)};
    const Map map = draw(pile);
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(map.summary.dotted, 5u);
    EXPECT_EQ(doc.strings(kStation + "[contains(@class,'dot')]/s:text"), (std::vector<std::string>{"VPA 113.00"}));
    EXPECT_EQ(doc.strings(kStation + "[not(contains(@class,'dot'))]/s:text"), (std::vector<std::string>{"VLO 113.00"}));
}

TEST(SvgMap, VorsGetTheRoomBeforeNdbsAndTheSameStationsTheSameMap) {
    // An NDB handed in first and a VOR some 7 units north and 15 west of
    // it, so that their labels' first choice, upper right, is the same
    // room: the VOR takes it (its text starts right of the symbol, its
    // baseline above it); the NDB goes elsewhere.
    std::vector<records::ExportRecord> stations = {ndb("NFI", 45.0, 7.0), vor("VSE", 45.0244, 6.926), ndb("NFA", 44.0, 6.0),
                                          vor("VFA", 46.0, 8.0)};
    const Map map = draw(stations);
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    ASSERT_EQ(doc.string(kStation + "[2]/s:text"), "VSE 113.00");
    EXPECT_GT(doc.number(kStation + "[2]/s:text/@x"), 0);
    EXPECT_LT(doc.number(kStation + "[2]/s:text/@y"), 0);
    EXPECT_EQ(doc.count(kStation + "[2]/s:text/@text-anchor"), 0u);
    ASSERT_EQ(doc.string(kStation + "[1]/s:text"), "NFI 400");
    EXPECT_FALSE(doc.number(kStation + "[1]/s:text/@x") > 0 && doc.number(kStation + "[1]/s:text/@y") < 0 &&
                 doc.count(kStation + "[1]/s:text/@text-anchor") == 0);
    // The same records give the same bytes, however often they are drawn.
    EXPECT_EQ(draw(stations).svg, map.svg);
    const std::vector<records::ExportRecord> many = clustered(7000);
    EXPECT_EQ(draw(many).svg, draw(many).svg);
}

TEST(SvgMap, ARegionIsTheViewAndHoldsOnlyItsStations) {
    const std::vector<records::ExportRecord> stations = {vor("VIN", -40, 175), ndb("NIN", -45, -172), vor("VOT", -40, 160),
                                                ndb("NNO", -20, 178)};
    const Map map = draw(stations, {"world.scx"}, {worldexport::Paper::a4, *records::parse_region("170,-50,-170,-30").region});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(map.left_off, 0u);
    EXPECT_EQ(doc.string("//s:text[@id='title']"), "world.scx: 1 VOR, 1 NDB");
    ASSERT_EQ(doc.count(kStation), 2u);
    // 170 E to 170 W, 50 S to 30 S: the frame's sides are those
    // meridians and parallels; east of 180 lies right of it.
    const double fx = doc.number("//s:rect[@id='frame']/@x");
    const double fy = doc.number("//s:rect[@id='frame']/@y");
    const double fw = doc.number("//s:rect[@id='frame']/@width");
    const double fh = doc.number("//s:rect[@id='frame']/@height");
    const Placed vin = position_of(doc, kStation + "[1]");
    const Placed nin = position_of(doc, kStation + "[2]");
    EXPECT_NEAR(vin.x, fx + (175.0 - 170) / 20 * fw, 0.011);
    EXPECT_NEAR(nin.x, fx + (188.0 - 170) / 20 * fw, 0.011);
    EXPECT_NEAR(vin.y, fy + (-30.0 + 40) / 20 * fh, 0.011);
    EXPECT_NEAR(nin.y, fy + (-30.0 + 45) / 20 * fh, 0.011);
    // The meridians are labelled as a chart labels them across 180.
    const std::vector<std::string> labels = doc.strings("//s:g[@id='graticule-labels']/s:text");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "180\u00B0"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "175\u00B0W"), labels.end());
    // A regional view takes the finer land, clipped to the frame.
    EXPECT_EQ(doc.count("//s:path[@class='land']"), 1u);
    EXPECT_NE(doc.string("//s:g[@id='legend']").find("Natural Earth (public domain), 1:50m"), std::string::npos);
}

// Graticule labels need 40 units of room each: lines closer than that are
// labelled every second, third, ... line, as densely as that room allows,
// and every line is labelled where there is room. Checked on the document:
// each label sits on a line, and the gaps between labels are at least 40
// and less than 40 plus the spacing of the lines.
TEST(SvgMap, GraticuleLabelsAreAsDenseAsTheirRoomAllows) {
    const struct {
        const char* what;
        std::vector<records::ExportRecord> stations;
    } cases[] = {
        {"mid latitudes", {vor("VAA", 44.8, -1.2), ndb("NBB", 47.2, 3.2)}},
        {"tall: meridians about 29 units apart", {vor("VS", -10, 0), ndb("NN", 10, 5)}},
        {"tall and narrow: meridians a unit apart", {vor("VS", 0, 0), ndb("NN", 40, 0.5)}},
        {"flat and wide: parallels a unit apart", {vor("VW", 0, -60), ndb("NE", 1, 60)}},
    };
    const auto numbers = [](const support::SvgDocument& doc, const std::string& xpath) {
        std::vector<double> v;
        for (const std::string& s : doc.strings(xpath)) v.push_back(std::stod(s));
        return v;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const support::SvgDocument doc(draw(c.stations).svg);
        ASSERT_TRUE(doc.ok()) << doc.error();
        const std::vector<double> x1 = numbers(doc, "//s:g[@id='graticule']/s:line/@x1");
        const std::vector<double> x2 = numbers(doc, "//s:g[@id='graticule']/s:line/@x2");
        const std::vector<double> y1 = numbers(doc, "//s:g[@id='graticule']/s:line/@y1");
        std::vector<double> parallels, meridians;
        for (std::size_t i = 0; i < x1.size(); ++i) {
            if (x1[i] == x2[i]) {
                meridians.push_back(x1[i]);
            } else {
                parallels.push_back(y1[i]);
            }
        }
        std::vector<double> parallel_labels = numbers(doc, "//s:g[@id='graticule-labels']/s:text[@text-anchor='end']/@y");
        for (double& y : parallel_labels) y -= 3;  // the baseline sits 3 units below the line
        const std::vector<double> meridian_labels =
            numbers(doc, "//s:g[@id='graticule-labels']/s:text[@text-anchor='middle']/@x");

        for (auto [lines, labels] : {std::pair{parallels, parallel_labels}, std::pair{meridians, meridian_labels}}) {
            ASSERT_GE(lines.size(), 3u);
            std::sort(lines.begin(), lines.end());
            std::sort(labels.begin(), labels.end());
            const double spacing = lines[1] - lines[0];
            for (const double at : labels) {
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](double l) { return std::fabs(l - at) < 0.011; }))
                    << "a label off the lines at " << at;
            }
            if (spacing >= 40) {
                EXPECT_EQ(labels.size(), lines.size()) << "lines " << spacing << " apart";
                continue;
            }
            for (std::size_t i = 1; i < labels.size(); ++i) {
                const double gap = labels[i] - labels[i - 1];
                EXPECT_GE(gap, 40 - 0.02) << "lines " << spacing << " apart";
                EXPECT_LT(gap, 40 + spacing) << "lines " << spacing << " apart";
            }
            // A label on every k-th line: at least one where k lines fit.
            if (lines.back() - lines.front() >= 40 + spacing) {
                EXPECT_GE(labels.size(), 2u) << "lines " << spacing << " apart";
            }
        }
    }
}

TEST(SvgMap, NoncharactersOfAPathBecomeTheReplacementCharacter) {
    // U+FFFE and U+FFFF are well-formed UTF-8 but no XML characters.
    records::ExportRecord r = vor("VAA", 1, 1);
    r.file = "a\xEF\xBF\xBE.scx";
    const Map map = draw({r}, {"a\xEF\xBF\xBE.scx", "b\xEF\xBF\xBF.scx"});
    const support::SvgDocument doc(map.svg);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.string("/s:svg/s:title"), "Navaids of a\uFFFD.scx and b\uFFFD.scx");
    EXPECT_EQ(doc.string("//s:text[@id='title']"), "a\uFFFD.scx and b\uFFFD.scx: 1 VOR, 0 NDBs");
    EXPECT_TRUE(doc.string(kStation + "/s:title").ends_with("\na\uFFFD.scx, offset 1000"));
}

// An attribute's text is escaped so that it reads back the same whichever
// quote delimits it.

// An attribute's text is escaped so that it reads back the same whichever
// quote delimits it.
TEST(SvgElements, AttributeTextsHoldInEitherQuote) {
    const std::string value = "it's \"quoted\" <a> & b\tc";
    const support::TempFile sink;
    {
        print::Output out(sink.file());
        worldexport::SvgElements svg(out);
        svg.start("svg", {{"xmlns", "http://www.w3.org/2000/svg"}});
        svg.empty("text", {{"class", value}});
        svg.end("svg");
        ASSERT_TRUE(out.flush());
    }
    const std::string written = sink.content();
    const support::SvgDocument doc(written);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.string("/s:svg/s:text/@class"), value);

    const std::size_t open = written.find("class=\"");
    ASSERT_NE(open, std::string::npos);
    const std::size_t close = written.find('"', open + 7);
    ASSERT_NE(close, std::string::npos);
    std::string single = written;
    single[open + 6] = '\'';
    single[close] = '\'';
    const support::SvgDocument single_doc(single);
    ASSERT_TRUE(single_doc.ok()) << single_doc.error() << "\n" << single;
    EXPECT_EQ(single_doc.string("/s:svg/s:text/@class"), value);
}

}  // namespace
