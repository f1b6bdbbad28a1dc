// The GeoJSON export read by GDAL, the library most map tools read it with:
// its RFC 7946 writer and its reprojection to web Mercator (EPSG:3857) into
// a GeoPackage take the whole file, stations off the globe included, and
// the positions come out where the projection's own formula puts them.
// Skipped where ogr2ogr (gdal-bin) is not installed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "fixture/world_builder.hpp"
#include "support/program_test.hpp"
#include "support/spawn.hpp"

namespace {

using fixture::latitude_value;
using fixture::longitude_value;
using fixture::Station;
using fixture::WorldBuilder;
using nlohmann::json;

class WorldexportGdal : public support::ProgramTest {
protected:
    void SetUp() override {
        if (std::string(OGR2OGR_EXE).empty()) GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed";
        ProgramTest::SetUp();
    }

    // ogr2ogr ARGS..., in the test's directory; its status, with its
    // messages added to the failure when it fails.
    int ogr2ogr(const std::vector<std::string>& args) const {
        support::SpawnRequest request;
        request.argv = {OGR2OGR_EXE};
        request.argv.insert(request.argv.end(), args.begin(), args.end());
        request.cwd = dir_;
        request.stdout_path = dir_ + "/ogr2ogr.out";
        request.stderr_path = dir_ + "/ogr2ogr.err";
        const int status = support::spawn_and_wait(request);
        EXPECT_EQ(status, 0) << support::read_file(request.stderr_path);
        return status;
    }

    json read_json(const std::string& name) const { return json::parse(support::read_file(dir_ + "/" + name)); }
};

// Features by identifier.
json by_ident(const json& collection) {
    json features = json::object();
    for (const json& f : collection.at("features")) features[f.at("properties").at("ident").get<std::string>()] = f;
    return features;
}

TEST_F(WorldexportGdal, Rfc7946AndWebMercatorTakeEveryStation) {
    WorldBuilder w;
    w.vor_section(0, 0).run_starts_here(0);
    w.vor(Station{"VOK", "FINE", latitude_value(45), longitude_value(5), 0});
    // The latitude factor takes a stored 0x600000 to about 113 degrees.
    w.vor(Station{"VHI", "NORTH", 0x600000, longitude_value(3), 0});
    w.brk();
    w.ndb_section();
    w.ndb(Station{"NLO", "SOUTH", -0x600000, longitude_value(4), 0}, 0x0344, 0x05);
    // The west limit of the format's longitudes, -180 degrees exactly.
    w.ndb(Station{"NW", "WEST", latitude_value(-30), -0x800000, 0}, 0x0400, 0x00);
    w.ndb_section_ends_here();
    write(w, "w.scx");

    const auto r = worldexport({"--format", "geojson", "w.scx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "worldexport: 2 stations written without a geometry: no position on the globe\n");
    {
        std::FILE* f = std::fopen((dir_ + "/w.geojson").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(r.out.data(), 1, r.out.size(), f);
        std::fclose(f);
    }

    ASSERT_EQ(ogr2ogr({"-f", "GeoJSON", "-lco", "RFC7946=YES", "rfc7946.geojson", "w.geojson"}), 0);
    const json rfc = by_ident(read_json("rfc7946.geojson"));
    ASSERT_EQ(rfc.size(), 4u);
    for (const char* off : {"VHI", "NLO"}) {
        SCOPED_TRACE(off);
        EXPECT_TRUE(rfc[off].at("geometry").is_null());
        const double latitude = rfc[off].at("properties").at("latitude_deg");
        EXPECT_GT(std::fabs(latitude), 90);
        EXPECT_NEAR(std::fabs(latitude), 0x600000 / 8388608.0 * 180 * 0.8387152, 1e-9);
    }
    EXPECT_EQ(rfc["VOK"].at("geometry").at("type"), "Point");
    EXPECT_NEAR(rfc["VOK"].at("geometry").at("coordinates").at(0).get<double>(), 5, 1e-4);
    EXPECT_NEAR(rfc["NW"].at("geometry").at("coordinates").at(0).get<double>(), -180, 1e-12);

    ASSERT_EQ(ogr2ogr({"-f", "GPKG", "-t_srs", "EPSG:3857", "w.gpkg", "w.geojson"}), 0);
    ASSERT_EQ(ogr2ogr({"-f", "GeoJSON", "mercator.geojson", "w.gpkg"}), 0);
    const json mercator = by_ident(read_json("mercator.geojson"));
    ASSERT_EQ(mercator.size(), 4u);
    EXPECT_TRUE(mercator["VHI"].at("geometry").is_null());
    EXPECT_TRUE(mercator["NLO"].at("geometry").is_null());
    // Web Mercator on the sphere of 6378137 m: x = R lon, y = R ln tan(45 + lat/2).
    constexpr double R = 6378137;
    const auto expect_at = [&](const char* ident, double lon, double lat) {
        SCOPED_TRACE(ident);
        const json& xy = mercator[ident].at("geometry").at("coordinates");
        const double rad = std::numbers::pi / 180;
        EXPECT_NEAR(xy.at(0).get<double>(), R * lon * rad, 0.01);
        EXPECT_NEAR(xy.at(1).get<double>(), R * std::log(std::tan(std::numbers::pi / 4 + lat * rad / 2)), 0.01);
    };
    const json& vok = rfc["VOK"].at("geometry").at("coordinates");
    expect_at("VOK", vok.at(0), vok.at(1));
    const json& nw = rfc["NW"].at("geometry").at("coordinates");
    expect_at("NW", -180, nw.at(1));
}

}  // namespace
