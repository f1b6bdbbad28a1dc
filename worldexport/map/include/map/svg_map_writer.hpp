// The svg format: a self-contained SVG 1.1 print map of every VOR and NDB
// record of the run, on a sheet of A4 to A0, over the land of Natural Earth.
//
// The view, the density layer and the labels depend on every station, so
// the writer keeps each station it is handed (StationStore) and draws the
// whole map in end(): the run walks the files once.
//
// - Each station gets its symbol and its title (what a browser shows on
//   hover) in a <g class="vor"> or <g class="ndb">, with its label as a
//   <text> where there is room, unless its symbol would cover a symbol
//   drawn before it (or be covered by it) by more than half of the
//   smaller one's area: such a station goes to the density layer, a path of
//   dots per kind, the stations that fall within a cell of kDotCell units
//   of each other on the sheet merged into one dot; those that find room
//   for a label are drawn on top of it as a larger dot (class "vor dot",
//   "ndb dot"). The crowding is judged where it is: the stations around
//   keep their symbols.
// - A VOR and an NDB on one site (within kSameSiteNauticalMiles) share one
//   symbol, the VOR's hexagon inside a larger disc in the NDB's colour
//   (the NDB's <g class="ndb site">, drawn just before the VOR's).
// - Labels go where cartographers put them (LabelPlacer): each tries the
//   positions around its symbol, upper right first, and takes the first
//   that overlaps no label, no symbol and not the frame's edge; a label
//   with no room is left off. VORs go first, then NDBs, each in the order of
//   the files, so the same files always give the same map.
//
// - The sheet lies as the map does: portrait when the view is taller than
//   wide (after the cosine of its latitude), landscape otherwise, unless
//   the options say which. Land and the borders between countries lie
//   under the stations, and everything inside the frame is clipped to it.
// - When more than half the stations have no label, the legend names the
//   smallest larger sheet that would label more than half, or what A0
//   would label, as the placer works it out.
//
// Placement and ATIS records have no position and are not drawn. A station
// whose position cannot be placed (off the globe, not a number) is left off
// the map and counted; the run reports the count in one line. With a
// region (--bbox) only the stations inside it are drawn, and the view is
// the region.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/label_placer.hpp"
#include "map/map_projection.hpp"
#include "map/paper.hpp"
#include "map/station_store.hpp"
#include "map/svg_elements.hpp"
#include "print/output.hpp"
#include "records/export_record.hpp"
#include "records/radio_frequency.hpp"
#include "records/region.hpp"

namespace worldexport {

struct MapOptions {
    Paper paper = Paper::a4;
    std::optional<records::Region> region;
    Orientation orientation = Orientation::follow_view;
};

// The side of the density layer's cells, in units (0.4 mm on the sheet).
inline constexpr double kDotCell = 1.5;
// A VOR and an NDB this close share one symbol.
inline constexpr double kSameSiteNauticalMiles = 0.1;
// The radius of that symbol's disc, in units.
inline constexpr double kOnSiteRadius = 7.5;

// What the map came to, for the legend and for tests.
struct MapSummary {
    std::uint64_t vors = 0;
    std::uint64_t ndbs = 0;
    std::uint64_t labelled = 0;
    bool density = false;      // some stations are dots
    std::uint64_t dotted = 0;  // stations drawn as dots
    std::uint64_t on_site = 0;  // VOR and NDB pairs drawn as one symbol
    std::uint64_t vor_dots = 0;
    std::uint64_t ndb_dots = 0;
    bool portrait = false;
    // The sheet the legend suggests, and how many stations it would label.
    std::optional<Paper> suggested;
    std::uint64_t suggested_labels = 0;
};

class SvgMapWriter {
public:
    // The paths name the files in the map's title, as given.
    SvgMapWriter(print::Output& out, std::vector<std::string> paths, MapOptions options = {});
    ~SvgMapWriter();

    void begin() {}
    void record(const records::ExportRecord& record);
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
    struct SymbolBuckets;
    enum class Drawn : std::uint8_t;
    enum class StationMark { symbol, site_disc, dot };
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    // The steps of end(): the view and the sites shared by a VOR and an
    // NDB, once; then for a sheet its layout, how each station is drawn,
    // its symbols and its labels (plan_sheet, also for the sheets the
    // legend weighs); then the drawing.
    void find_view();
    void pair_sites();
    Layout lay_out(const Sheet& sheet, std::optional<MapProjection>& projection) const;
    Plan plan_sheet(const Sheet& sheet) const;
    void choose_symbols(Plan& plan) const;
    SymbolBuckets bucket_symbols(const Plan& plan) const;
    std::vector<bool> crowded_cells(const Plan& plan, const SymbolBuckets& buckets, double nearest) const;
    static std::optional<std::size_t> cell_inside(const DotGrid& grid, double x, double y);
    static bool crowds_a_neighbour(const SymbolBuckets& buckets, std::size_t row, std::size_t column,
                                   std::uint32_t j, const double* limits);
    void key_dots(Plan& plan) const;
    void place_symbols(Plan& plan) const;
    void measure_labels();
    void place_labels(Plan& plan) const;
    void suggest_sheet();
    void draw_stations(const Plan& plan);
    static map::Point at(const MapProjection& p, const StoredStation& s);
    static double label_height();

    void write_head(const Layout& layout);
    void write_land(const MapProjection& p, bool fine);
    void write_borders(const MapProjection& p, bool fine);
    void write_graticule_lines(const MapProjection& p);
    void write_graticule_labels(const MapProjection& p);
    void write_density(const MapProjection& p, const std::vector<std::uint64_t>& vor_cells,
                       const std::vector<std::uint64_t>& ndb_cells, std::size_t columns);
    void write_station(const StoredStation& s, double x, double y, const Label* label, StationMark mark);
    void write_station_title(const StoredStation& s, std::string_view ident, std::string_view name,
                             const records::FrequencyText& frequency);
    void write_paths();
    void write_title(const Layout& layout);
    void write_legend(const Plan& plan);

    SvgElements svg_;
    print::Output& out_;
    std::vector<std::string> paths_;
    MapOptions options_;
    StationStore stations_;
    std::uint64_t left_off_ = 0;
    MapSummary summary_;
    std::optional<MapView> view_;
    // Per station: the other station of its site, or kNone.
    std::vector<std::uint32_t> partner_;
    std::unique_ptr<Plan> plan_;
    // Per station: its label's width on the sheet, 0 for none; and the
    // narrowest.
    std::vector<double> label_width_;
    double narrowest_ = std::numeric_limits<double>::infinity();
};

// The one line on err about the stations left off the map; nothing when
// there were none.
void report_left_off(std::FILE* err, std::uint64_t stations);

}  // namespace worldexport
