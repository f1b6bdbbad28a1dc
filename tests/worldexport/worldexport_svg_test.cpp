// worldexport --format svg run as a user runs it: several files in one map,
// files without stations, damage and missing files, stations that cannot be
// placed; the document parsed by a strict XML parser every time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"
#include "support/svg_document.hpp"

namespace {

using fixture::latitude_value;
using fixture::longitude_value;
using fixture::Station;
using fixture::WorldBuilder;

class WorldexportSvg : public support::ProgramTest {
protected:
    support::RunResult worldexport(const std::vector<std::string>& args) const {
        support::RunOptions options;
        options.cwd = dir_;
        return support::run_program(WORLDEXPORT_EXE, args, options);
    }
};

const std::string kStation = "//s:g[@id='stations']/s:g";

Station at(const char* ident, const char* name, double latitude, double longitude) {
    return Station{ident, name, latitude_value(latitude), longitude_value(longitude), 300};
}

// VORs on channels 0 (108.00) and 2 (108.10), the second with a course;
// then NDBs.
WorldBuilder navaids(double latitude, double longitude, const char* prefix) {
    const std::string p = prefix;
    WorldBuilder w;
    w.vor_section(0, 2).run_starts_here(0);
    w.vor(at((p + "VA").c_str(), "FIRST", latitude, longitude)).brk();
    w.run_starts_here(2).course(at((p + "VB").c_str(), "SECOND", latitude + 1, longitude + 1), 16384, 0).brk();
    w.ndb_section();
    w.ndb(at((p + "NA").c_str(), "A&B <C>", latitude - 1, longitude + 2), 0x0344, 0x05);
    w.ndb_section_ends_here();
    return w;
}

TEST_F(WorldexportSvg, SeveralFilesMakeOneMap) {
    const std::string a = write(navaids(50, 5, "A"), "a.scx");
    const std::string b = write(navaids(40, -5, "B"), "b.scx");
    WorldBuilder texts;  // no stations, only a placement text
    texts.placement_section().placement("Runway 09").filler(2);
    const std::string c = write(texts, "texts.scx");

    const auto r = worldexport({"--format", "svg", "a.scx", "b.scx", "texts.scx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const support::SvgDocument doc(r.out);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.string("//s:text[@id='title']"), "a.scx, b.scx and texts.scx: 4 VORs, 2 NDBs");
    const std::vector<std::string> labels = doc.strings(kStation + "/s:text");
    const std::vector<std::string> expected = {"AVA 108.00", "AVB 108.10", "ANA 344.5",
                                               "BVA 108.00", "BVB 108.10", "BNA 344.5"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(doc.count(kStation + "/s:line"), 2u);  // the course stations
    // The records of the file, with their offsets; the name decoded and
    // escaped on its way through the run.
    EXPECT_EQ(doc.string(kStation + "[6]/s:title"), "A&B <C> (BNA)\nNDB 344.5 kHz\nelevation 984 ft\nb.scx, offset " +
                                                         std::to_string(navaids(40, -5, "B").position() - 42));

    // The view holds both files: the westernmost station (BVA, 5 W) and the
    // easternmost (ANA, 7 E) lie a margin inside the frame's sides.
    const double left = doc.number("//s:rect[@id='frame']/@x");
    const double width = doc.number("//s:rect[@id='frame']/@width");
    double west = 0, east = 0;
    ASSERT_EQ(std::sscanf(doc.string(kStation + "[4]/@transform").c_str(), "translate(%lf", &west), 1);
    ASSERT_EQ(std::sscanf(doc.string(kStation + "[3]/@transform").c_str(), "translate(%lf", &east), 1);
    EXPECT_NEAR((west - left) / width, 0.06 / 1.12, 0.001);
    EXPECT_NEAR((left + width - east) / width, 0.06 / 1.12, 0.001);
}

TEST_F(WorldexportSvg, FilesWithoutStationsGiveAMapThatSaysSo) {
    WorldBuilder empty;  // a header naming no section
    write(empty, "empty.scx");
    WorldBuilder texts;
    texts.atis_section().atis(0x27, 0x50, "Information Alpha").filler(2);
    write(texts, "atis.scx");
    const auto r = worldexport({"--format=svg", "empty.scx", "atis.scx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const support::SvgDocument doc(r.out);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.string("//s:text[@id='note']"), "No VOR or NDB station to show");
    EXPECT_EQ(doc.string("//s:text[@id='title']"), "empty.scx and atis.scx: 0 VORs, 0 NDBs");
}

TEST_F(WorldexportSvg, DamageAndMissingFilesKeepTheMapWhole) {
    // The NDB section breaks off at an unknown code after one station.
    WorldBuilder damaged = navaids(10, 10, "D");
    damaged.ndb_section();
    damaged.ndb(at("DNX", "BEFORE", 11, 11), 0x0400, 0);
    const std::uint32_t bad = damaged.position();
    damaged.u8(0x07).ndb(at("DNY", "AFTER", 12, 12), 0x0401, 0).ndb_section_ends_here();
    write(damaged, "damaged.scx");
    write(navaids(20, 20, "G"), "good.scx");

    for (const std::string format : {"svg", "csv"}) {
        SCOPED_TRACE(format);
        const auto r = worldexport({"--format", format, "damaged.scx", "good.scx"});
        EXPECT_EQ(r.status, 3);
        // Reported once.
        EXPECT_EQ(r.err, "worldexport: damaged.scx: NDB section, offset " + std::to_string(bad) +
                             ": unknown record code 0x07\n");
        if (format != "svg") continue;
        const support::SvgDocument doc(r.out);
        ASSERT_TRUE(doc.ok()) << doc.error();
        // Every station is drawn (a label may find no room: the titles
        // name them all); DNX shares DVB's site, so its disc goes just
        // under DVB's hexagon.
        std::vector<std::string> idents;
        for (const std::string& title : doc.strings(kStation + "/s:title")) {
            idents.push_back(title.substr(title.find('(') + 1, 3));
        }
        const std::vector<std::string> expected = {"DVA", "DNX", "DVB", "GVA", "GVB", "GNA"};
        EXPECT_EQ(idents, expected);
    }

    // A missing file: status 1, and the others are still drawn.
    const auto r = worldexport({"--format", "svg", "missing.scx", "good.scx", "damaged.scx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("worldexport: missing.scx: cannot open: "), std::string::npos) << r.err;
    const support::SvgDocument doc(r.out);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.count(kStation), 6u);
    EXPECT_EQ(doc.string("//s:text[@id='title']"), "missing.scx, good.scx and damaged.scx: 4 VORs, 2 NDBs");
}

TEST_F(WorldexportSvg, StationsOffTheGlobeAreCountedInOneLine) {
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    // The latitude factor takes a stored half turn to about 151 degrees.
    w.vor(Station{"VHI", "NORTH", 0x600000, longitude_value(3), 0});
    w.vor(Station{"VLO", "SOUTH", -0x600000, longitude_value(4), 0});
    w.vor(at("VOK", "FINE", 45, 5)).brk();
    write(w, "w.scx");
    const auto r = worldexport({"--format", "svg", "w.scx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "worldexport: 2 stations left off the map: no position on the globe\n");
    const support::SvgDocument doc(r.out);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.strings(kStation + "/s:text"), std::vector<std::string>{"VOK 108.00"});
}

}  // namespace
