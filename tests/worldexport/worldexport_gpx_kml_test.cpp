// The GPX and KML exports read back by the clients their users have: GDAL's
// GPX and KML drivers (through ogr2ogr into GeoJSON with every digit kept)
// and gpsbabel's GPX reader. Every station on the globe comes back with the
// values the CSV export gives for the same record; texts and stations off
// the globe are left out and counted. Skipped where ogr2ogr (gdal-bin) or
// gpsbabel is not installed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixture/sample_worlds.hpp"
#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"
#include "support/spawn.hpp"

namespace {

using fixture::latitude_value;
using fixture::longitude_value;
using fixture::Station;
using fixture::WorldBuilder;
using nlohmann::json;

// A CSV export's rows (RFC 4180: quoted fields, doubled quotes, CR LF), as
// field name to text.
std::vector<std::map<std::string, std::string>> read_csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                rows.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                rows.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    if (rows.back().size() == 1 && rows.back()[0].empty()) rows.pop_back();
    std::vector<std::map<std::string, std::string>> records;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::map<std::string, std::string> record;
        for (std::size_t f = 0; f < rows[0].size() && f < rows[r].size(); ++f) record[rows[0][f]] = rows[r][f];
        records.push_back(record);
    }
    return records;
}

double number(const std::string& text) { return std::stod(text); }

// What XML cannot hold is U+FFFD in the GPX and KML texts: control bytes
// (tab, line feed and carriage return kept) and U+FFFE, U+FFFF.
std::string as_xml_holds(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
            out += "\xEF\xBF\xBD";
        } else if (b == 0xEF && utf8.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < utf8.size() &&
                   (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            out += "\xEF\xBF\xBD";
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// The frequency as the map's labels write it, with its unit.
std::string frequency_with_unit(const std::map<std::string, std::string>& row) {
    const std::string& khz = row.at("frequency_khz");
    if (khz.empty()) return "";
    char text[64];
    if (row.at("kind") == "vor") {
        std::snprintf(text, sizeof text, "%.2f MHz", number(khz) / 1000);
    } else {
        std::snprintf(text, sizeof text, "%.1f", number(khz));
        std::string t = text;
        if (t.ends_with(".0")) t.resize(t.size() - 2);
        return t + " kHz";
    }
    return text;
}

class WorldexportGpxKml : public support::ProgramTest {
protected:
    void SetUp() override {
        if (std::string(OGR2OGR_EXE).empty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
        ProgramTest::SetUp();
        // Markup, quotes, control bytes and code page 437 in the texts; a
        // position one unit from zero, which a shortest form would write with
        // an exponent; a VOR with a course; two stations off the globe (the
        // latitude factor takes 0x600000 to about 113 degrees); texts.
        WorldBuilder w;
        w.vor_section(0, 1).run_starts_here(0);
        w.vor(Station{"<b>", "A & B \"quoted\" 'too'", latitude_value(48.5), longitude_value(2.25), 120});
        w.course(Station{"VSB", "UPPERCROSS", latitude_value(-33.9), longitude_value(151.2), 7}, 1234, 0);
        w.vor(Station{"VHI", "OFF NORTH", 0x600000, longitude_value(3), 0});
        w.brk();
        w.vor(Station{"V2", "CHANNEL ONE", latitude_value(40.6), longitude_value(-73.8), 4});
        w.brk();
        w.ndb_section();
        w.ndb(Station{"\x82\xE1\xB0", "\x01\x1B[31m\x7F\x9A\xFF\t", latitude_value(-5), longitude_value(-30), 300},
              0x0344, 0x05);
        w.ndb(Station{"TINY", "ONE UNIT", 1, -3, 0}, 0x0250, 0x00);
        w.ndb(Station{"NLO", "OFF SOUTH", -0x600000, longitude_value(4), 0}, 0x0344, 0x00);
        w.ndb_section_ends_here();
        w.placement_section();
        w.placement("a placement text");
        w.filler(2);
        w.atis_section();
        w.atis(0x19, 0x75, "an ATIS text");
        w.filler(2);
        // U+FFFE in the path, which XML cannot hold.
        write(w, "odd\xEF\xBF\xBE.scx");
        write(fixture::clustered_navaid_world(2500), "clustered.scx");
    }

    // PROGRAM ARGS..., in the test's directory; its status, with its
    // messages added to the failure when it fails.
    int spawn(const char* program, const std::vector<std::string>& args) const {
        support::SpawnRequest request;
        request.argv = {program};
        request.argv.insert(request.argv.end(), args.begin(), args.end());
        request.cwd = dir_;
        request.stdout_path = dir_ + "/client.out";
        request.stderr_path = dir_ + "/client.err";
        const int status = support::spawn_and_wait(request);
        EXPECT_EQ(status, 0) << support::read_file(request.stderr_path);
        return status;
    }

    void save(const std::string& name, const std::string& bytes) const {
        std::FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // The export's stations as GDAL reads them, every layer, in order.
    std::vector<json> gdal_features(const std::string& name) {
        std::vector<std::string> layers;
        if (spawn(OGRINFO_EXE, {"-q", "-so", name}) != 0) return {};
        std::istringstream listing(support::read_file(dir_ + "/client.out"));
        for (std::string line; std::getline(listing, line);) {
            // "1: VORs of clustered.scx (Point)"
            const auto colon = line.find(": ");
            if (colon == std::string::npos) continue;
            std::string layer = line.substr(colon + 2);
            if (const auto type = layer.rfind(" ("); type != std::string::npos) layer.resize(type);
            layers.push_back(layer);
        }
        std::vector<json> features;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const std::string out = "layer" + std::to_string(i) + ".geojson";
            if (spawn(OGR2OGR_EXE, {"-f", "GeoJSON", "-lco", "RFC7946=NO", "-lco", "SIGNIFICANT_FIGURES=17", out, name, layers[i]}) != 0)
                return {};
            const json layer = json::parse(support::read_file(dir_ + "/" + out));
            for (const json& f : layer.at("features")) features.push_back(f);
        }
        return features;
    }

    // The CSV export of the same command line, its stations on the globe.
    std::vector<std::map<std::string, std::string>> csv_stations(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--format", "csv"});
        const auto r = worldexport(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::map<std::string, std::string>> stations;
        for (const auto& row : read_csv(r.out)) {
            if (row.at("kind") != "vor" && row.at("kind") != "ndb") continue;
            if (std::fabs(number(row.at("latitude_deg"))) > 90) continue;
            stations.push_back(row);
        }
        return stations;
    }
};

const std::vector<std::string> kFiles = {"odd\xEF\xBF\xBE.scx", "clustered.scx"};

TEST_F(WorldexportGpxKml, GdalReadsEveryStationWithTheCsvValues) {
    const auto stations = csv_stations(kFiles);
    ASSERT_GT(stations.size(), 2000u);
    for (const std::string format : {"gpx", "kml"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> args = {"--format", format};
        args.insert(args.end(), kFiles.begin(), kFiles.end());
        const auto r = worldexport(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "worldexport: 2 stations left out: no position on the globe\n"
                         "worldexport: 1 placement and 1 ATIS texts left out: a text has no position\n");
        save("w." + format, r.out);
        // Plain decimals only: GPX's numbers are xsd:decimal.
        EXPECT_EQ(r.out.find("e-0"), std::string::npos);

        const std::vector<json> features = gdal_features("w." + format);
        ASSERT_EQ(features.size(), stations.size());
        const bool gpx = format == "gpx";
        for (std::size_t i = 0; i < stations.size(); ++i) {
            const auto& row = stations[i];
            const json& f = features[i];
            const json& p = f.at("properties");
            SCOPED_TRACE(row.at("ident") + " at " + row.at("offset"));
            const json& xy = f.at("geometry").at("coordinates");
            EXPECT_EQ(xy.at(0).get<double>(), number(row.at("longitude_deg")));
            EXPECT_EQ(xy.at(1).get<double>(), number(row.at("latitude_deg")));
            EXPECT_EQ(p.at(gpx ? "name" : "Name").get<std::string>(), as_xml_holds(row.at("ident")));
            const std::string file = p.at(gpx ? "worldexport_file" : "file").get<std::string>();
            EXPECT_EQ(file, as_xml_holds(row.at("file")));
            // GDAL types the GPX extensions from the values, KML's as texts.
            const auto text_of = [&](const char* gpx_key, const char* kml_key) -> std::string {
                const json& v = p.contains(gpx ? gpx_key : kml_key) ? p.at(gpx ? gpx_key : kml_key) : json();
                if (v.is_null()) return "";
                if (v.is_string()) return v.get<std::string>();
                return v.dump();
            };
            EXPECT_EQ(text_of("worldexport_offset", "offset"), row.at("offset"));
            EXPECT_EQ(text_of("worldexport_elevation_ft", "elevation_ft"), row.at("elevation_ft"));
            const std::string course = text_of("worldexport_course_deg", "course_deg");
            EXPECT_EQ(course.empty(), row.at("course_deg").empty());
            if (!course.empty()) {
                EXPECT_EQ(number(course), number(row.at("course_deg")));
            }
            const std::string name = as_xml_holds(row.at("name"));
            const std::string frequency = frequency_with_unit(row);
            const std::string kind = row.at("kind") == "vor" ? "VOR" : "NDB";
            if (gpx) {
                EXPECT_EQ(p.at("type"), kind);
                EXPECT_EQ(p.at("ele").get<double>(), number(row.at("elevation_m")));
                EXPECT_EQ(p.at("desc").get<std::string>(),
                          name + (name.empty() || frequency.empty() ? "" : ", ") + frequency);
            } else {
                EXPECT_EQ(xy.at(2).get<double>(), number(row.at("elevation_m")));
                EXPECT_EQ(p.at("description").get<std::string>(),
                          (name.empty() ? "" : name + "\n") + kind + " " + frequency + "\nelevation " +
                              row.at("elevation_m") + " m (" + row.at("elevation_ft") + " ft)");
            }
        }
    }
}

// A region, standard input and a second file on one command line: the
// stations inside the region, in the order of the files.
TEST_F(WorldexportGpxKml, RegionAndStandardInput) {
    const std::vector<std::string> args = {"--bbox", "-40,-40,160,50", "-", "odd\xEF\xBF\xBE.scx"};
    support::RunOptions from_stdin;
    from_stdin.stdin_path = dir_ + "/clustered.scx";
    std::vector<std::string> csv_args = {"--format", "csv"};
    csv_args.insert(csv_args.end(), args.begin(), args.end());
    const auto csv = worldexport(csv_args, from_stdin);
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> idents;
    for (const auto& row : read_csv(csv.out)) {
        if (row.at("kind") == "vor" || row.at("kind") == "ndb") idents.push_back(as_xml_holds(row.at("ident")));
    }
    ASSERT_GT(idents.size(), 100u);
    for (const std::string format : {"gpx", "kml"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> format_args = {"--format", format};
        format_args.insert(format_args.end(), args.begin(), args.end());
        const auto r = worldexport(format_args, from_stdin);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");  // the region holds no station off the globe
        save("r." + format, r.out);
        std::vector<std::string> read;
        for (const json& f : gdal_features("r." + format)) {
            read.push_back(f.at("properties").at(format == "gpx" ? "name" : "Name").get<std::string>());
        }
        EXPECT_EQ(read, idents);
    }
}

// Two worlds of VORs alone: a folder of each file's VORs, as GDAL lists
// the layers, though the kind goes on from one file to the next.
TEST_F(WorldexportGpxKml, KmlHasAFolderForEachFilesStationsOfAKind) {
    for (const char* name : {"one.scx", "two.scx"}) {
        WorldBuilder w;
        w.vor_section(0, 0).run_starts_here(0);
        w.vor(Station{"VAA", "ALPHA", latitude_value(48.5), longitude_value(2.25), 120});
        w.vor(Station{"VBB", "BRAVO", latitude_value(49.5), longitude_value(3.25), 120});
        w.brk();
        write(w, name);
    }
    const auto r = worldexport({"--format", "kml", "one.scx", "two.scx"});
    ASSERT_EQ(r.status, 0) << r.err;
    save("two.kml", r.out);
    ASSERT_EQ(spawn(OGRINFO_EXE, {"-q", "-so", "two.kml"}), 0);
    std::vector<std::string> layers;
    std::istringstream listing(support::read_file(dir_ + "/client.out"));
    for (std::string line; std::getline(listing, line);) {
        const auto colon = line.find(": ");
        if (colon == std::string::npos) continue;
        // "1: VORs of one.scx (Point)", the type as GDAL's version tells it.
        std::string layer = line.substr(colon + 2);
        if (const auto type = layer.rfind(" ("); type != std::string::npos) layer.resize(type);
        layers.push_back(layer);
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"VORs of one.scx", "VORs of two.scx"}));
    const std::vector<json> features = gdal_features("two.kml");
    ASSERT_EQ(features.size(), 4u);
    EXPECT_EQ(features[1].at("properties").at("file"), "one.scx");
    EXPECT_EQ(features[2].at("properties").at("file"), "two.scx");
}

// KML's colours are the printed map's: its styles' aabbggrr against the
// colours the SVG map strokes its VOR and NDB symbols in.
TEST_F(WorldexportGpxKml, KmlColoursAreThePrintedMapsColours) {
    const auto kml = worldexport({"--format", "kml", "clustered.scx"});
    const auto svg = worldexport({"--format", "svg", "clustered.scx"});
    ASSERT_EQ(kml.status, 0);
    ASSERT_EQ(svg.status, 0);
    for (const auto& [kind, svg_rule] : {std::pair{"vor", ".vor circle{fill:#"}, std::pair{"ndb", ".ndb circle{fill:#"}}) {
        SCOPED_TRACE(kind);
        const std::size_t rule = svg.out.find(svg_rule);
        ASSERT_NE(rule, std::string::npos);
        const std::string rgb = svg.out.substr(rule + std::string(svg_rule).size(), 6);
        const std::string style = "<Style id=\"" + std::string(kind) + "\">";
        const std::size_t at = kml.out.find(style);
        ASSERT_NE(at, std::string::npos);
        const std::string styles = kml.out.substr(at, kml.out.find("</Style>", at) - at);
        const std::string abgr = "ff" + rgb.substr(4, 2) + rgb.substr(2, 2) + rgb.substr(0, 2);
        std::size_t colours = 0;
        for (std::size_t c = styles.find("<color>"); c != std::string::npos; c = styles.find("<color>", c + 1)) {
            EXPECT_EQ(styles.substr(c + 7, 8), abgr) << styles;
            ++colours;
        }
        EXPECT_EQ(colours, 2u);  // the icon's and the label's
    }
}

TEST_F(WorldexportGpxKml, GpsbabelReadsTheWaypoints) {
    if (std::string(GPSBABEL_EXE).empty()) GTEST_SKIP() << "gpsbabel is not installed";
    const auto stations = csv_stations(kFiles);
    std::vector<std::string> args = {"--format", "gpx"};
    args.insert(args.end(), kFiles.begin(), kFiles.end());
    const auto r = worldexport(args);
    ASSERT_EQ(r.status, 0);
    save("w.gpx", r.out);
    ASSERT_EQ(spawn(GPSBABEL_EXE, {"-i", "gpx", "-f", "w.gpx", "-o", "unicsv,utf8", "-F", "babel.csv"}), 0);
    // unicsv: No,Latitude,Longitude,Name,Altitude,Description, six decimals,
    // LF or CR LF line ends.
    std::string text = support::read_file(dir_ + "/babel.csv");
    std::string crlf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
        crlf += text[i];
    }
    const auto waypoints = read_csv(crlf);
    ASSERT_EQ(waypoints.size(), stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const auto& row = stations[i];
        const auto& w = waypoints[i];
        SCOPED_TRACE(row.at("ident") + " at " + row.at("offset"));
        EXPECT_NEAR(number(w.at("Latitude")), number(row.at("latitude_deg")), 5.1e-7);
        EXPECT_NEAR(number(w.at("Longitude")), number(row.at("longitude_deg")), 5.1e-7);
        EXPECT_EQ(number(w.at("Altitude")), number(row.at("elevation_m")));
        // gpsbabel keeps a name as it is and trims the blanks around it.
        std::string name = as_xml_holds(row.at("ident"));
        EXPECT_EQ(w.at("Name"), name);
    }
}

}  // namespace
