// The two indexes of worldcheck against the plain way: the pairs its grid
// finds against every pair compared, on stations crowded round 180 degrees
// and the poles; land found near every coast it should be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "checks/land_index.hpp"
#include "checks/pair_finder.hpp"
#include "sphere/sphere.hpp"
#include "checks/station_store.hpp"
#include "land/land.hpp"

namespace {

using worldcheck::Check;
using worldcheck::CheckOptions;
using worldcheck::Station;
using worldcheck::StationStore;

class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double between(double lo, double hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return lo + (hi - lo) * (state_ / 4294967296.0);
    }

private:
    std::uint32_t state_;
};

// The great-circle distance by the angle between the two points' vectors
// (atan2 of the cross and dot products), not the program's own formula.
double angle_distance_nm(double lat_a, double lon_a, double lat_b, double lon_b) {
    constexpr double kEarthNm = 3440.065;
    constexpr double rad = 3.14159265358979323846 / 180;
    const double a[3] = {std::cos(lat_a * rad) * std::cos(lon_a * rad), std::cos(lat_a * rad) * std::sin(lon_a * rad),
                         std::sin(lat_a * rad)};
    const double b[3] = {std::cos(lat_b * rad) * std::cos(lon_b * rad), std::cos(lat_b * rad) * std::sin(lon_b * rad),
                         std::sin(lat_b * rad)};
    const double cross = std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
    return kEarthNm * std::atan2(cross, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// NDB names alike: equal once blanks at either end go and letters are
// folded to lower case.
bool same_name(std::string_view a, std::string_view b) {
    const auto folded = [](std::string_view t) {
        std::string out;
        for (const char c : t) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t first = out.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : out.substr(first, out.find_last_not_of(' ') - first + 1);
    };
    return folded(a) == folded(b);
}

TEST(CheckIndex, TheGridFindsEveryPairThatComparingAllFinds) {
    Random rnd(7);
    StationStore store;
    const char* idents[] = {"AA", "AB", "AC"};
    // Names that differ in case alone (Z and A among the letters), and
    // in blanks round them, beside names that differ.
    const char* names[] = {"SAME", " same ", "ZUG", "zug", "AZ", "Az ", "OTHER"};
    // Crowds at the poles, across 180 and in the middle of nowhere, on few
    // frequencies and idents, so that each check has many pairs to find.
    const double centres[][2] = {{89.5, 0}, {-89.7, 90}, {10, 179.9}, {-40, -179.95}, {45, 5}};
    for (int i = 0; i < 1500; ++i) {
        const double* c = centres[i % 5];
        Station s;
        s.offset = static_cast<std::uint64_t>(1000 + i * 40);
        s.latitude = std::clamp(c[0] + rnd.between(-1.5, 1.5), -90.0, 90.0);
        s.longitude = c[1] + rnd.between(-1.5, 1.5);
        if (s.longitude > 180) s.longitude -= 360;
        if (s.longitude < -180) s.longitude += 360;
        s.kind = i % 2 == 0 ? worldcheck::RecordKind::vor : worldcheck::RecordKind::ndb;
        s.frequency = s.kind == worldcheck::RecordKind::vor ? 1123000 + 500 * (i % 3) : 3440 + (i % 4);
        s.file = static_cast<std::uint16_t>(i % 2);
        store.add(s, idents[i % 3], names[i % 7]);
    }
    // The checks of one frequency share the grid's walk: with same-site's
    // distance below, above and beside the others', and with checks off.
    struct Case {
        const char* what;
        double same_site_nm;
        std::vector<Check> off;
        double ndb_ident_nm;
        std::size_t least_pairs;
    };
    const Case cases[] = {
        {"same-site within 2 NM", 2, {}, 50, 10000},
        {"same-site beyond the NDB frequency range", 20, {}, 50, 10000},
        {"same-site off", 2, {Check::same_site}, 50, 10000},
        {"VOR frequencies off, NDB idents within 600 NM", 2, {Check::vor_same_frequency}, 600, 10000},
        {"only same-site", 2,
         {Check::vor_same_frequency, Check::ndb_same_frequency, Check::vor_duplicate_ident,
          Check::ndb_duplicate_ident},
         50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckOptions options;
        options.range_nm[static_cast<std::size_t>(worldcheck::Range::same_site)] = c.same_site_nm;
        options.range_nm[static_cast<std::size_t>(worldcheck::Range::ndb_ident)] = c.ndb_ident_nm;
        for (const Check off : c.off) options.enabled[static_cast<std::size_t>(off)] = false;
        using Pair = std::tuple<std::uint32_t, std::uint32_t, Check>;
        std::set<Pair> grid;
        for (const auto& p : worldcheck::find_pairs(store, options, worldcheck::station_vectors(store))) {
            EXPECT_TRUE(grid.insert({p.first, p.second, p.check}).second) << "a pair told twice";
        }
        // Every pair, compared.
        std::set<Pair> all;
        for (std::uint32_t i = 0; i < store.size(); ++i) {
            for (std::uint32_t j = 0; j < store.size(); ++j) {
                if (i == j) continue;
                const Station& a = store[i];
                const Station& b = store[j];
                if (!worldcheck::comes_before(a, b)) continue;
                const double d = angle_distance_nm(a.latitude, a.longitude, b.latitude, b.longitude);
                const bool vor = a.kind == worldcheck::RecordKind::vor;
                const bool same_kind = a.kind == b.kind;
                const bool same_frequency = same_kind && a.frequency == b.frequency;
                auto within = [&](Check check) { return options.on(check) && d <= options.range(check); };
                if (same_frequency && within(Check::same_site)) {
                    all.insert({i, j, Check::same_site});
                    continue;
                }
                if (same_frequency && vor && within(Check::vor_same_frequency))
                    all.insert({i, j, Check::vor_same_frequency});
                if (same_frequency && !vor && within(Check::ndb_same_frequency) &&
                    !same_name(store.name(a), store.name(b)))
                    all.insert({i, j, Check::ndb_same_frequency});
                if (same_kind && store.ident(a) == store.ident(b)) {
                    const Check check = vor ? Check::vor_duplicate_ident : Check::ndb_duplicate_ident;
                    if (within(check)) all.insert({i, j, check});
                }
            }
        }
        EXPECT_GT(all.size(), c.least_pairs);
        for (const Check check : {Check::same_site, Check::vor_same_frequency, Check::ndb_same_frequency,
                                  Check::vor_duplicate_ident, Check::ndb_duplicate_ident}) {
            const bool found = std::any_of(all.begin(), all.end(), [&](const Pair& p) { return std::get<2>(p) == check; });
            // A check finds pairs when it is on, but a frequency's pairs
            // all go to same-site where its distance reaches as far.
            const bool frequency = check == Check::vor_same_frequency || check == Check::ndb_same_frequency;
            const bool can_find = options.on(check) && !(frequency && options.on(Check::same_site) &&
                                                         options.range(Check::same_site) >= options.range(check));
            EXPECT_EQ(found, can_find) << worldcheck::check_info(check).name;
        }
        EXPECT_EQ(grid.size(), all.size());
        EXPECT_TRUE(grid == all);
    }
}

TEST(CheckIndex, LandLiesWithinReachOfEveryCoast) {
    const worldcheck::LandIndex land;
    // A point 3 NM from a vertex of a coast, in eight directions: land lies
    // within 5 NM of each, whichever side of the coast it falls on.
    const auto rings = land::finest_land_rings();
    int tried = 0;
    for (std::size_t r = 0; r < rings.size(); r += 7) {
        land::LandRingReader reader(rings[r]);
        land::LonLat p;
        if (!reader.next(p) || std::fabs(p.lat) > 85) continue;
        for (int k = 0; k < 8; ++k) {
            const double bearing = k * 3.14159265358979 / 4;
            const double lat = p.lat + 3.0 / 60 * std::cos(bearing);
            double lon = p.lon + 3.0 / 60 * std::sin(bearing) / std::cos(p.lat * 3.14159265358979 / 180);
            if (lon > 180) lon -= 360;
            if (lon < -180) lon += 360;
            EXPECT_TRUE(land.land_within(lat, lon, 5)) << lat << "," << lon;
            EXPECT_TRUE(land.land_within(lat, lon, 3.5)) << lat << "," << lon;
            ++tried;
        }
    }
    EXPECT_GT(tried, 1000);
    // Beside the middle of a long edge, 1 NM off it on either side: far
    // from both its ends, near the edge itself.
    int long_edges = 0;
    for (std::size_t r = 0; r < rings.size() && long_edges < 200; ++r) {
        const auto points = rings[r].points();
        for (std::size_t i = 0; i + 1 < points.size() && long_edges < 200; ++i) {
            const auto& a = points[i];
            const auto& b = points[i + 1];
            if (std::fabs(a.lat) > 70 || std::fabs(a.lon - b.lon) > 90) continue;
            const double length = sphere::distance_nm(a.lat, a.lon, b.lat, b.lon);
            if (length < 12) continue;  // its ends over 6 NM from the point
            ++long_edges;
            const double lat = (a.lat + b.lat) / 2, lon = (a.lon + b.lon) / 2;
            const double cos_lat = std::cos(lat * 3.14159265358979 / 180);
            // The normal to the edge, in NM east and north.
            const double east = (b.lon - a.lon) * cos_lat, north = b.lat - a.lat;
            const double norm = std::hypot(east, north);
            for (const double side : {-1.0, 1.0}) {
                const double plat = lat + side * (east / norm) / 60;
                const double plon = lon - side * (north / norm) / 60 / cos_lat;
                EXPECT_TRUE(land.land_within(plat, plon, 5)) << plat << "," << plon << " beside an edge of "
                                                              << length << " NM";
            }
        }
    }
    EXPECT_GT(long_edges, 50);
    // Open ocean, far from anything.
    EXPECT_FALSE(land.land_within(-50, -120, 5));
    EXPECT_FALSE(land.land_within(0, -150, 100));
    EXPECT_TRUE(land.on_land(-80, 0));
    EXPECT_TRUE(land.on_land(65, 100));
    EXPECT_FALSE(land.on_land(30, -40));
}

// The classes of the cells answer only where the edges would answer alike:
// points spread over the globe, crowded round coasts (where a cell of no
// edges lies beside one of many), across 180 degrees and near the poles,
// at distances within a cell and beyond it.
TEST(CheckIndex, TheClassesOfCellsTellWhatTheEdgesTell) {
    const worldcheck::LandIndex land;
    Random rnd(11);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 40000; ++i) {
        points.emplace_back(std::asin(rnd.between(-1, 1)) * 180 / 3.14159265358979323846, rnd.between(-180, 180));
    }
    const auto rings = land::finest_land_rings();
    for (std::size_t r = 0; r < rings.size(); r += 3) {
        land::LandRingReader reader(rings[r]);
        land::LonLat p;
        if (!reader.next(p)) continue;
        // Where the columns narrow, a circle spans more of them: farther
        // in longitude there.
        const double lon_reach = std::min(1 / std::cos(p.lat * 3.14159265358979323846 / 180), 20.0);
        for (int k = 0; k < 4; ++k) {
            const double lat = std::clamp(p.lat + rnd.between(-1, 1), -90.0, 90.0);
            double lon = p.lon + rnd.between(-lon_reach, lon_reach);
            if (lon > 180) lon -= 360;
            if (lon < -180) lon += 360;
            points.emplace_back(lat, lon);
        }
    }
    for (int i = 0; i < 4000; ++i) {
        points.emplace_back(rnd.between(-89, 89), i % 2 == 0 ? rnd.between(179, 180) : rnd.between(-180, -179));
        points.emplace_back(i % 2 == 0 ? rnd.between(80, 90) : rnd.between(-90, -80), rnd.between(-180, 180));
    }
    points.emplace_back(0, 180);
    points.emplace_back(0, -180);
    points.emplace_back(90, 0);
    points.emplace_back(-90, 0);
    for (const double distance_nm : {5.0, 0.5, 25.0, 29.3, 40.0}) {
        SCOPED_TRACE(distance_nm);
        std::size_t within = 0, beyond = 0, on_land = 0, wrong = 0;
        for (const auto& [lat, lon] : points) {
            const sphere::UnitVector v = sphere::unit_vector(lat, lon);
            const bool by_edges = land.land_within_by_edges(lat, lon, v, distance_nm);
            if (land.land_within(lat, lon, v, distance_nm) != by_edges) {
                if (++wrong <= 5) ADD_FAILURE() << lat << "," << lon << " by the edges " << by_edges;
            }
            const bool land_by_edges = land.on_land_by_edges(lat, lon);
            if (land.on_land(lat, lon) != land_by_edges) {
                if (++wrong <= 5) ADD_FAILURE() << lat << "," << lon << " on land by the edges " << land_by_edges;
            }
            (by_edges ? within : beyond) += 1;
            on_land += land_by_edges;
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_GT(within, points.size() / 5);
        EXPECT_GT(beyond, points.size() / 5);
        EXPECT_GT(on_land, points.size() / 10);
    }
}

}  // namespace
