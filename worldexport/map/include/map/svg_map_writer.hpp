// The svg format: one self-contained SVG 1.1 document that maps every VOR
// and NDB record of the run, so that a station at the wrong place or a
// missing one shows at a glance in any browser. The view depends on every
// position, so the writer keeps each station it can place (StationStore,
// 48 bytes and its texts) as the records come and draws the whole map at
// end(); the files are read once.
//
// Placement and ATIS records have no position and are not drawn. A station
// whose position cannot be placed (off the globe, not a number) is left off
// the map and counted; the run reports the count in one line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "print/output.hpp"
#include "records/export_record.hpp"
#include "map/map_projection.hpp"
#include "map/station_store.hpp"
#include "map/svg_elements.hpp"

namespace worldexport {

class SvgMapWriter {
public:
    // The paths name the files in the map's title, as given.
    SvgMapWriter(print::Output& out, std::vector<std::string> paths);

    void begin() {}
    void record(const ExportRecord& record);
    void end();

    // Stations left off the map.
    std::uint64_t stations_left_off() const { return left_off_; }

private:
    void write_head();
    void write_frame_and_graticule();
    void write_station(const StoredStation& station);
    void write_paths();
    void write_title();
    void write_legend();

    SvgElements svg_;
    print::Output& out_;
    std::vector<std::string> paths_;
    StationStore stations_;
    std::optional<MapProjection> projection_;
    double width_ = 0;
    double height_ = 0;
    std::uint64_t vors_ = 0;
    std::uint64_t ndbs_ = 0;
    std::uint64_t left_off_ = 0;
};

// The one line on err about the stations left off the map; nothing when
// there were none.
void report_left_off(std::FILE* err, std::uint64_t stations);

}  // namespace worldexport
