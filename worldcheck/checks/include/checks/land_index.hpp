// Natural Earth's land at 1:10m (fine enough for the small islands that
// 1:50m leaves out: Helgoland, Alderney, the atolls), indexed for the
// at-sea check: the edges of its rings sorted into cells of half a degree,
// and for every row of cells where the rings cross the row's middle
// latitude, so that whether a point is on land (even-odd, as the map fills
// the rings) is told from its own cell's middle and the few edges of that
// cell, and whether land lies within a distance from the edges of the
// cells round the point. (Cells of a quarter of a degree measure no faster
// on the 20 MB world.)
//
// Most cells hold no edge at all: all land or all sea, told by their
// middle alone. Each cell's middle is classed once, with whether any edge
// lies in it or in the eight round it; a point in a cell of no edges is
// then on land or not without a search of its row, and a point of the
// open sea, whose circle stays within those nine cells, is at sea without
// any trigonometry. What they tell is what the edges would: the
// shortcuts answer only where the search finds no edge to measure.
//
// Beside each edge of a cell lie the latitudes its arc stays between, so
// that the search measures only the edges whose band of latitude comes
// within the distance: no point of the arc can be nearer than that.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "checks/large_allocator.hpp"
#include "checks/station_store.hpp"
#include "sphere/sphere.hpp"

namespace worldcheck {

class LandIndex {
public:
    LandIndex();

    bool on_land(double latitude, double longitude) const;
    // Whether land lies within the distance: the point is on land, or an
    // edge of a ring passes that near (on the sphere).
    bool land_within(double latitude, double longitude, double distance_nm) const;
    // The same, for a point whose vector (sphere::unit_vector of the
    // position) is known already, as every station's is to the checks.
    bool land_within(double latitude, double longitude, const sphere::UnitVector& point, double distance_nm) const;
    // The same by the edges alone, without the classes of the cells: what
    // the classes must agree with.
    bool land_within_by_edges(double latitude, double longitude, const sphere::UnitVector& point,
                              double distance_nm) const;
    bool on_land_by_edges(double latitude, double longitude) const;
    // Asks for the class of a point's cell to be brought into the cache:
    // the stations come in the order of the file, anywhere on the globe,
    // and the classes of the cells fill more than the nearest cache.
    void prefetch(double latitude, double longitude) const {
        if (!(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180)) return;  // off the globe, or NaN
        prefetch_memory(&cell_classes_[cell_index(column_of(longitude), row_of(latitude))]);
    }

private:
    struct Point {
        double lon, lat;
    };
    struct Edge {
        std::uint32_t a, b;  // points
    };

    std::size_t cell_index(int column, int row) const { return static_cast<std::size_t>(row) * kColumns + column; }
    static int column_of(double longitude);
    static int row_of(double latitude);
    bool edge_within(const Edge& e, const sphere::UnitVector& p, double cos_angle, double sin_angle) const;
    // The search of the edges round the point; with near_latitudes, only
    // those whose band of latitude comes within the angle.
    bool search_edges(double latitude, double longitude, const sphere::UnitVector& p, double distance_nm,
                      bool near_latitudes) const;
    // A point's vector, worked out the first time an edge of it is measured:
    // most of the 1:10m land's 400,000 points are never near a station, and
    // their sines and cosines would be most of the index's making.
    const sphere::UnitVector& vector_of(std::uint32_t point) const;

    // A cell's class, in bits: its middle on land; an edge in it; an edge in
    // it or one of the eight round it (rows beyond the poles left out,
    // columns across 180 degrees wrapped).
    static constexpr std::uint8_t kMiddleOnLand = 1;
    static constexpr std::uint8_t kEdges = 2;
    static constexpr std::uint8_t kEdgesNear = 4;
    void class_cells();
    bool middle_on_land(int column, int row) const;
    // The angle of a distance and what the search takes of it, for the
    // distance asked last (every station is asked at one distance).
    struct Reach {
        double distance_nm = -1;
        double angle = 0, angle_deg = 0, cos_angle = 1, sin_angle = 0;
        // Below this latitude (either side) a circle of the angle spans no
        // more than the cells next to its own.
        double near_latitude = -1;
    };
    const Reach& reach_of(double distance_nm) const;

    static constexpr int kColumns = 720;
    static constexpr int kRows = 360;
    static constexpr double kCellDeg = 0.5;

    LargeVector<Point> points_;
    mutable std::unique_ptr<sphere::UnitVector[]> vectors_;  // of the points that have_vector_ marks
    mutable std::vector<std::uint8_t> have_vector_;
    LargeVector<Edge> edges_;
    // The edges of each cell: cell_edges_[cell_starts_[c] .. cell_starts_[c + 1]).
    std::vector<std::uint32_t> cell_starts_;
    LargeVector<std::uint32_t> cell_edges_;
    // By entry of cell_edges_: the latitudes (in degrees, rounded outwards)
    // that its edge's arc stays between.
    struct LatitudeBand {
        float south, north;
    };
    LargeVector<LatitudeBand> cell_edge_bands_;
    // Per row, the longitudes where edges cross its middle latitude, sorted.
    std::vector<std::uint32_t> row_starts_;
    std::vector<double> row_crossings_;
    std::vector<std::uint8_t> cell_classes_;
    mutable Reach reach_;
};

}  // namespace worldcheck
