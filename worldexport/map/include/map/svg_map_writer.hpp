// The svg format: a self-contained SVG 1.1 print map of every VOR and NDB
// record of the run, on a sheet of A4 to A0, over the land of Natural Earth.
//
// The view, the density layer and the labels depend on every station, so
// the writer keeps each station it is handed (StationStore) and draws the
// whole map in end(): the run walks the files once.
//
// - Up to kMostStationsDrawnOneByOne stations each get their symbol and
//   their title (what a browser shows on hover) in a <g class="vor"> or
//   <g class="ndb">, with their label as a <text> where there is room.
//   More stations make a density layer instead: a path of dots per kind,
//   the stations that fall within a cell of kDotCell units of each other on
//   the sheet merged into one dot; stations that find room for a label are
//   drawn on top of it as above.
// - Labels go where cartographers put them (LabelPlacer): each tries the
//   positions around its symbol, upper right first, and takes the first
//   that overlaps no label, no symbol and not the frame's edge; a label
//   with no room is left off. VORs go first, then NDBs, each in the order of
//   the files, so the same files always give the same map.
//
// Placement and ATIS records have no position and are not drawn. A station
// whose position cannot be placed (off the globe, not a number) is left off
// the map and counted; the run reports the count in one line. With a
// region (--bbox) only the stations inside it are drawn, and the view is
// the region.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "map/label_placer.hpp"
#include "map/map_projection.hpp"
#include "map/paper.hpp"
#include "map/station_store.hpp"
#include "map/svg_elements.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"
#include "records/region.hpp"

namespace worldexport {

struct MapOptions {
    Paper paper = Paper::a4;
    std::optional<Region> region;
};

// Past this many stations the map draws a density layer.
inline constexpr std::size_t kMostStationsDrawnOneByOne = 5000;
// The side of the density layer's cells, in units (0.4 mm on the sheet).
inline constexpr double kDotCell = 1.5;

// What the map came to, for the legend and for tests.
struct MapSummary {
    std::uint64_t vors = 0;
    std::uint64_t ndbs = 0;
    std::uint64_t labelled = 0;
    bool density = false;
    std::uint64_t vor_dots = 0;
    std::uint64_t ndb_dots = 0;
};

class SvgMapWriter {
public:
    // The paths name the files in the map's title, as given.
    SvgMapWriter(print::Output& out, std::vector<std::string> paths, MapOptions options = {});

    void begin() {}
    void record(const ExportRecord& record);
    void end();

    // Stations left off the map: no position on the globe.
    std::uint64_t stations_left_off() const { return left_off_; }
    const MapSummary& summary() const { return summary_; }
    std::size_t bytes_held() const { return stations_.bytes(); }

private:
    struct Label;
    struct Layout;
    struct DotGrid;
    struct Plan;

    // The steps of end().
    Layout lay_out_view();
    void place_symbols(Plan& plan);
    void place_labels(Plan& plan, double label_height);
    void draw_stations(const Plan& plan);
    // A station's place on the sheet.
    map::Point at(const StoredStation& s) const;

    void write_head(const Layout& layout);
    void write_land(const MapProjection& p);
    void write_graticule(const MapProjection& p);
    void write_density(const MapProjection& p, const std::vector<std::uint64_t>& vor_cells,
                       const std::vector<std::uint64_t>& ndb_cells, std::size_t columns);
    void write_station(const StoredStation& s, double x, double y, const Label* label, bool dot);
    void write_paths();
    void write_title(const Layout& layout);
    void write_legend(const Layout& layout);

    SvgElements svg_;
    print::Output& out_;
    std::vector<std::string> paths_;
    MapOptions options_;
    StationStore stations_;
    std::uint64_t left_off_ = 0;
    MapSummary summary_;
    std::optional<MapProjection> projection_;
    bool fine_land_ = false;
};

// The one line on err about the stations left off the map; nothing when
// there were none.
void report_left_off(std::FILE* err, std::uint64_t stations);

}  // namespace worldexport
