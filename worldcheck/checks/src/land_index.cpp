#include "checks/land_index.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "land/land.hpp"

namespace worldcheck {

namespace {

using land::LandRing;
using land::LandRingReader;
using land::LonLat;

double dot(const sphere::UnitVector& a, const sphere::UnitVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
sphere::UnitVector cross(const sphere::UnitVector& a, const sphere::UnitVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Which side of the line a-b the point p lies on, in the plane of degrees.
double side(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Every point of an arc lies within half its length of one of its ends,
// and so within half its length in latitude; the length itself is at most
// the sum of the differences in latitude and longitude (in degrees, the
// longitude's taken the short way or not, which only widens the band).
// With a margin of a hundred thousandth of a degree, far above the
// rounding of the search's dot products, and another for the rounding to
// a float (half of its last place, below 4e-6 at 90 degrees).
template <class Point, class Band>
Band latitude_band(const Point& a, const Point& b) {
    const double half_length = (std::fabs(a.lat - b.lat) + std::fabs(a.lon - b.lon)) / 2 + 2e-5;
    return {static_cast<float>(std::min(a.lat, b.lat) - half_length),
            static_cast<float>(std::max(a.lat, b.lat) + half_length)};
}

double row_middle(int row) { return -90.0 + (row + 0.5) * 0.5; }
double column_middle(int column) { return -180.0 + (column + 0.5) * 0.5; }

}  // namespace

// Clamped first, then cut to an integer, which for a number from 0 up is
// its floor: the same cell as the floor clamped, without the call that
// std::floor is on a processor without SSE4.1 (three for every edge of the
// 1:10m land, most of the index's making).
int LandIndex::column_of(double longitude) {
    return static_cast<int>(std::clamp((longitude + 180.0) / kCellDeg, 0.0, static_cast<double>(kColumns - 1)));
}
int LandIndex::row_of(double latitude) {
    return static_cast<int>(std::clamp((latitude + 90.0) / kCellDeg, 0.0, static_cast<double>(kRows - 1)));
}

LandIndex::LandIndex() {
    std::size_t points = 0;
    for (const land::LandRing& ring : land::finest_land_rings()) points += ring.size();
    points_.reserve(points);
    edges_.reserve(points);
    for (const land::LandRing& ring : land::finest_land_rings()) {
        const auto first = static_cast<std::uint32_t>(points_.size());
        land::LandRingReader reader(ring);
        land::LonLat p;
        while (reader.next(p)) points_.push_back({p.lon, p.lat});
        const auto last = static_cast<std::uint32_t>(points_.size());
        if (last - first < 3) continue;
        for (std::uint32_t i = first; i < last; ++i) edges_.push_back({i, i + 1 < last ? i + 1 : first});
    }
    // Room for every point's vector, left unwritten (and so unmapped) until
    // one is asked for.
    vectors_.reset(new sphere::UnitVector[points_.size()]);
    have_vector_.assign(points_.size(), 0);
    // Each edge into the cells its box overlaps, counted first, then placed.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(kColumns) * kRows + 1, 0);
    auto for_cells = [&](const Edge& e, auto&& visit) {
        const Point& a = points_[e.a];
        const Point& b = points_[e.b];
        const int c0 = column_of(std::min(a.lon, b.lon)), c1 = column_of(std::max(a.lon, b.lon));
        const int r0 = row_of(std::min(a.lat, b.lat)), r1 = row_of(std::max(a.lat, b.lat));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) visit(cell_index(c, r));
    };
    for (const Edge& e : edges_) for_cells(e, [&](std::size_t cell) { ++counts[cell + 1]; });
    for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    cell_starts_ = counts;
    cell_edges_.resize(counts.back());
    cell_edge_bands_.resize(counts.back());
    for (std::uint32_t k = 0; k < edges_.size(); ++k) {
        const LatitudeBand band = latitude_band<Point, LatitudeBand>(points_[edges_[k].a], points_[edges_[k].b]);
        for_cells(edges_[k], [&](std::size_t cell) {
            cell_edge_bands_[counts[cell]] = band;
            cell_edges_[counts[cell]++] = k;
        });
    }
    // The crossings of each row's middle latitude, for even-odd along it.
    std::vector<std::vector<double>> rows(kRows);
    for (const Edge& e : edges_) {
        const Point& a = points_[e.a];
        const Point& b = points_[e.b];
        const int r0 = row_of(std::min(a.lat, b.lat)), r1 = row_of(std::max(a.lat, b.lat));
        for (int r = r0; r <= r1; ++r) {
            const double y = row_middle(r);
            if ((a.lat > y) == (b.lat > y)) continue;
            rows[static_cast<std::size_t>(r)].push_back(a.lon + (y - a.lat) / (b.lat - a.lat) * (b.lon - a.lon));
        }
    }
    row_starts_.push_back(0);
    for (auto& row : rows) {
        std::sort(row.begin(), row.end());
        row_crossings_.insert(row_crossings_.end(), row.begin(), row.end());
        row_starts_.push_back(static_cast<std::uint32_t>(row_crossings_.size()));
    }
    class_cells();
}

bool LandIndex::middle_on_land(int column, int row) const {
    const double* begin = row_crossings_.data() + row_starts_[static_cast<std::size_t>(row)];
    const double* end = row_crossings_.data() + row_starts_[static_cast<std::size_t>(row) + 1];
    return (end - std::upper_bound(begin, end, column_middle(column))) % 2 == 1;
}

bool LandIndex::on_land(double latitude, double longitude) const {
    const std::uint8_t cell = cell_classes_[cell_index(column_of(longitude), row_of(latitude))];
    if ((cell & kEdges) == 0) return (cell & kMiddleOnLand) != 0;
    return on_land_by_edges(latitude, longitude);
}

bool LandIndex::on_land_by_edges(double latitude, double longitude) const {
    const int column = column_of(longitude);
    const int row = row_of(latitude);
    const double mid_lon = column_middle(column);
    const double mid_lat = row_middle(row);
    // The cell's middle: inside when an odd number of edges cross its row
    // east of it.
    bool inside = middle_on_land(column, row);
    // Then from the middle to the point, within the cell: each edge crossed
    // turns inside and out.
    const std::size_t cell = cell_index(column, row);
    for (std::uint32_t k = cell_starts_[cell]; k < cell_starts_[cell + 1]; ++k) {
        const Edge& e = edges_[cell_edges_[k]];
        const Point& a = points_[e.a];
        const Point& b = points_[e.b];
        const double s1 = side(a.lon, a.lat, b.lon, b.lat, mid_lon, mid_lat);
        const double s2 = side(a.lon, a.lat, b.lon, b.lat, longitude, latitude);
        const double s3 = side(mid_lon, mid_lat, longitude, latitude, a.lon, a.lat);
        const double s4 = side(mid_lon, mid_lat, longitude, latitude, b.lon, b.lat);
        if ((s1 > 0) != (s2 > 0) && (s3 > 0) != (s4 > 0)) inside = !inside;
    }
    return inside;
}

void LandIndex::class_cells() {
    cell_classes_.assign(static_cast<std::size_t>(kColumns) * kRows, 0);
    for (int row = 0; row < kRows; ++row) {
        // The crossings east of each middle, counted as upper_bound would,
        // column by column along the sorted row.
        const double* crossing = row_crossings_.data() + row_starts_[static_cast<std::size_t>(row)];
        const double* end = row_crossings_.data() + row_starts_[static_cast<std::size_t>(row) + 1];
        for (int column = 0; column < kColumns; ++column) {
            const double middle = column_middle(column);
            while (crossing != end && !(middle < *crossing)) ++crossing;
            const std::size_t cell = cell_index(column, row);
            if ((end - crossing) % 2 == 1) cell_classes_[cell] |= kMiddleOnLand;
            if (cell_starts_[cell + 1] > cell_starts_[cell]) cell_classes_[cell] |= kEdges;
        }
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            bool near = false;
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kRows - 1) && !near; ++r) {
                for (int c = column - 1; c <= column + 1 && !near; ++c) {
                    near = (cell_classes_[cell_index((c + kColumns) % kColumns, r)] & kEdges) != 0;
                }
            }
            if (near) cell_classes_[cell_index(column, row)] |= kEdgesNear;
        }
    }
}

const LandIndex::Reach& LandIndex::reach_of(double distance_nm) const {
    if (reach_.distance_nm == distance_nm) return reach_;
    Reach r;
    r.distance_nm = distance_nm;
    r.angle = std::min(distance_nm / sphere::kEarthRadiusNm, std::numbers::pi);
    r.angle_deg = r.angle * 180.0 / std::numbers::pi;
    r.cos_angle = std::cos(r.angle);
    r.sin_angle = std::sin(r.angle);
    // A circle of the angle stays within a cell's rows next to its own when
    // it is well under a cell high, and within the columns next to its own
    // where it spans well under a cell (sin(angle) / cos(latitude) below
    // the sine of that), short of the poles; a margin for rounding on both.
    constexpr double kWithinDeg = 0.49;
    const double least_cos = r.sin_angle / std::sin(kWithinDeg * std::numbers::pi / 180.0);
    if (r.angle_deg < kWithinDeg && least_cos < 1) {
        r.near_latitude = std::min(std::acos(least_cos) * 180.0 / std::numbers::pi - 1e-6, 89.0);
    }
    reach_ = r;
    return reach_;
}

const sphere::UnitVector& LandIndex::vector_of(std::uint32_t point) const {
    if (have_vector_[point] == 0) {
        vectors_[point] = sphere::unit_vector(points_[point].lat, points_[point].lon);
        have_vector_[point] = 1;
    }
    return vectors_[point];
}

bool LandIndex::edge_within(const Edge& e, const sphere::UnitVector& p, double cos_angle, double sin_angle) const {
    const sphere::UnitVector& a = vector_of(e.a);
    const sphere::UnitVector& b = vector_of(e.b);
    // An end within the angle: its cosine at least the angle's.
    if (dot(p, a) >= cos_angle || dot(p, b) >= cos_angle) return true;
    sphere::UnitVector n = cross(a, b);
    const double length = std::sqrt(dot(n, n));
    if (length < 1e-15) return false;
    n = {n.x / length, n.y / length, n.z / length};
    // Off the edge's great circle by more than the angle.
    if (std::fabs(dot(p, n)) > sin_angle) return false;
    // The nearest point of the great circle lies between a and b, and on
    // the near side of the sphere.
    return dot(cross(a, p), n) >= 0 && dot(cross(p, b), n) >= 0 && dot(p, a) + dot(p, b) > 0;
}

bool LandIndex::land_within(double latitude, double longitude, double distance_nm) const {
    return land_within(latitude, longitude, sphere::unit_vector(latitude, longitude), distance_nm);
}

bool LandIndex::land_within(double latitude, double longitude, const sphere::UnitVector& p, double distance_nm) const {
    const std::uint8_t cell = cell_classes_[cell_index(column_of(longitude), row_of(latitude))];
    if ((cell & kEdges) == 0) {
        if ((cell & kMiddleOnLand) != 0) return true;
        // The open sea: no edge in the nine cells the circle stays within.
        if ((cell & kEdgesNear) == 0 && std::fabs(latitude) < reach_of(distance_nm).near_latitude) return false;
    }
    return search_edges(latitude, longitude, p, distance_nm, true);
}

bool LandIndex::land_within_by_edges(double latitude, double longitude, const sphere::UnitVector& p,
                                     double distance_nm) const {
    return search_edges(latitude, longitude, p, distance_nm, false);
}

bool LandIndex::search_edges(double latitude, double longitude, const sphere::UnitVector& p, double distance_nm,
                             bool near_latitudes) const {
    if (on_land_by_edges(latitude, longitude)) return true;
    const Reach& reach = reach_of(distance_nm);
    const double angle_deg = reach.angle_deg;
    const double cos_angle = reach.cos_angle;
    const double sin_angle = reach.sin_angle;
    const int r0 = row_of(latitude - angle_deg);
    const int r1 = row_of(latitude + angle_deg);
    // The longitudes a circle of the angle spans round the point: all of
    // them when it reaches a pole.
    int c0 = 0;
    int c1 = kColumns - 1;
    bool all = latitude + angle_deg >= 90 || latitude - angle_deg <= -90;
    const double cos_lat = std::cos(latitude * std::numbers::pi / 180.0);
    if (!all && sin_angle < cos_lat) {
        const double span = std::asin(sin_angle / cos_lat) * 180.0 / std::numbers::pi;
        if (span >= 180) {
            all = true;
        } else {
            c0 = static_cast<int>(std::floor((longitude - span + 180.0) / kCellDeg));
            c1 = static_cast<int>(std::floor((longitude + span + 180.0) / kCellDeg));
        }
    } else {
        all = true;
    }
    if (all) {
        c0 = 0;
        c1 = kColumns - 1;
    }
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            // Across 180 degrees, the columns of the other side.
            const int column = ((c % kColumns) + kColumns) % kColumns;
            const std::size_t cell = cell_index(column, r);
            for (std::uint32_t k = cell_starts_[cell]; k < cell_starts_[cell + 1]; ++k) {
                if (near_latitudes && (latitude + angle_deg < cell_edge_bands_[k].south ||
                                       latitude - angle_deg > cell_edge_bands_[k].north)) {
                    continue;
                }
                if (edge_within(edges_[cell_edges_[k]], p, cos_angle, sin_angle)) return true;
            }
        }
    }
    return false;
}

}  // namespace worldcheck
