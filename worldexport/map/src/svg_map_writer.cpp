#include "map/svg_map_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <utility>

#include "map/graticule.hpp"
#include "records/record_kind_name.hpp"

namespace worldexport {

namespace {

// The page, in SVG user units (CSS pixels): the map fits a box of at most
// kMapWidth x kMapHeight, with room on the left for the latitude labels, above
// for the title and below for the longitude labels and the legend. A narrow
// map still gets a page wide enough for its title.
constexpr double kLeft = 64;
constexpr double kTop = 48;
constexpr double kRight = 80;
constexpr double kBottom = 72;
constexpr double kMapWidth = 1000;
constexpr double kMapHeight = 640;
constexpr double kMinimumPageWidth = 720;
// A page without stations: the title and a note.
constexpr double kEmptyPageHeight = 160;
// Graticule labels closer than this would run into each other; the lines
// between are drawn without one.
constexpr double kLabelSpacing = 40;

// The symbols, drawn about the station's position: a hexagon of radius 5.5
// with a dot at its centre for a VOR, its course as a line of 14 units; a
// circle for an NDB. Labels start right of the symbol.
constexpr std::string_view kHexagonPath = "M-5.5,0L-2.75,-4.76L2.75,-4.76L5.5,0L2.75,4.76L-2.75,4.76Z";
constexpr double kCentreDotRadius = 1.5;
constexpr double kNdbRadius = 4.5;
constexpr double kCourseLength = 14;

constexpr std::string_view kStyle =
    "\n"
    "text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;font-size:10px}\n"
    ".page{fill:#ffffff}\n"
    "#frame{fill:#f1f5f8;stroke:#8a98a6;stroke-width:1}\n"
    "#graticule line{stroke:#d2dbe3;stroke-width:0.8}\n"
    "#graticule-labels text{fill:#5f6f7f;font-size:9px}\n"
    ".vor path{fill:#ffffff;stroke:#1c4f9c;stroke-width:1.5}\n"
    ".vor circle{fill:#1c4f9c}\n"
    ".vor line{stroke:#1c4f9c;stroke-width:1.5;stroke-linecap:round}\n"
    ".vor text{fill:#1c4f9c}\n"
    ".ndb circle{fill:#a0306f;stroke:#ffffff;stroke-width:1}\n"
    ".ndb text{fill:#a0306f}\n"
    "#title{font-size:14px;font-weight:bold;fill:#222222}\n"
    "#legend text{fill:#333333}\n"
    "#note{font-size:13px;fill:#555555}\n";

void vor_symbol(SvgElements& svg) {
    svg.empty("path", {{"d", kHexagonPath}});
    svg.empty("circle", {{"r", kCentreDotRadius}});
}

void ndb_symbol(SvgElements& svg) { svg.empty("circle", {{"r", kNdbRadius}}); }

void count_of(SvgElements& svg, std::uint64_t n, std::string_view one, std::string_view many) {
    svg.count(n);
    svg.text(" ");
    svg.text(n == 1 ? one : many);
}

// Every how many lines a graticule label fits.
int label_every(const GraticuleLines& lines, double units_per_degree) {
    const double spacing = lines.step / 60.0 * units_per_degree;
    if (!(spacing > 0)) return lines.count + 1;
    return std::max(1, static_cast<int>(std::ceil(kLabelSpacing / spacing)));
}

}  // namespace

SvgMapWriter::SvgMapWriter(print::Output& out, std::vector<std::string> paths)
    : svg_(out), out_(out), paths_(std::move(paths)) {}

void SvgMapWriter::record(const ExportRecord& record) {
    if (!is_station(record.kind)) return;
    if (const auto position = placeable_position(record)) {
        stations_.add(record, *position);
    } else {
        ++left_off_;
    }
}

void SvgMapWriter::write_head() {
    if (stations_.empty()) {
        width_ = kMinimumPageWidth;
        height_ = kEmptyPageHeight;
    } else {
        projection_.emplace(view_of(stations_.bounds()), kLeft, kTop, kMapWidth, kMapHeight);
        width_ = std::max(kMinimumPageWidth, kLeft + projection_->width() + kRight);
        height_ = kTop + projection_->height() + kBottom;
    }
    out_.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 39);
    svg_.start("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                       {"version", "1.1"},
                       {"width", width_},
                       {"height", height_},
                       {"viewBox", ViewBox{width_, height_}}});
    svg_.newline();
    svg_.start("title");
    svg_.text("Navaids of ");
    write_paths();
    svg_.end("title");
    svg_.newline();
    svg_.start("style", {{"type", "text/css"}});
    out_.write(kStyle.data(), kStyle.size());
    svg_.end("style");
    svg_.newline();
    svg_.empty("rect", {{"class", "page"}, {"width", "100%"}, {"height", "100%"}});
    svg_.newline();
    if (projection_) write_frame_and_graticule();
}

void SvgMapWriter::write_frame_and_graticule() {
    const MapProjection& p = *projection_;
    const MapView& view = p.view();
    const double left = p.left();
    const double top = p.top();
    const double right = left + p.width();
    const double bottom = top + p.height();

    svg_.empty("rect", {{"id", "frame"}, {"x", left}, {"y", top}, {"width", p.width()}, {"height", p.height()}});
    svg_.newline();

    const GraticuleLines parallels = graticule_lines(view.south, view.north);
    const GraticuleLines meridians = graticule_lines(view.west, view.east);
    const auto line = [&](double x1, double y1, double x2, double y2) {
        svg_.empty("line", {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
        svg_.newline();
    };
    svg_.start("g", {{"id", "graticule"}});
    svg_.newline();
    for (int i = 0; i < parallels.count; ++i) {
        const double y = p.y((parallels.first + i * parallels.step) / 60.0);
        line(left, y, right, y);
    }
    for (int i = 0; i < meridians.count; ++i) {
        const double x = p.x((meridians.first + i * meridians.step) / 60.0);
        line(x, top, x, bottom);
    }
    svg_.end("g");
    svg_.newline();
    svg_.start("g", {{"id", "graticule-labels"}});
    svg_.newline();
    const int every_parallel = label_every(parallels, p.height() / (view.north - view.south));
    for (int i = 0; i < parallels.count; ++i) {
        const int minutes = parallels.first + i * parallels.step;
        if ((minutes / parallels.step) % every_parallel != 0) continue;
        svg_.text_element("text", {{"x", left - 6}, {"y", p.y(minutes / 60.0) + 3}, {"text-anchor", "end"}},
                          latitude_label(minutes));
        svg_.newline();
    }
    const int every_meridian = label_every(meridians, p.width() / (view.east - view.west));
    for (int i = 0; i < meridians.count; ++i) {
        const int minutes = meridians.first + i * meridians.step;
        if ((minutes / meridians.step) % every_meridian != 0) continue;
        svg_.text_element("text", {{"x", p.x(minutes / 60.0)}, {"y", bottom + 14}, {"text-anchor", "middle"}},
                          longitude_label(minutes));
        svg_.newline();
    }
    svg_.end("g");
    svg_.newline();
}

void SvgMapWriter::write_station(const StoredStation& station) {
    const bool vor = station.kind() == RecordKind::vor;
    ++(vor ? vors_ : ndbs_);
    const std::string_view ident = stations_.ident(station);
    const std::string_view name = stations_.name(station);
    const std::string_view frequency = stations_.frequency(station);

    svg_.start("g", {{"class", vor ? "vor" : "ndb"},
                     {"transform", Translate{projection_->x(station.longitude), projection_->y(station.latitude)}}});
    // What a browser shows on hover: name and identifier, frequency (and
    // course), elevation, and where the record lies in which file.
    svg_.start("title");
    svg_.text_cp437(name);
    if (!ident.empty()) {
        svg_.text(name.empty() ? "(" : " (");
        svg_.text_cp437(ident);
        svg_.text(")");
    }
    svg_.text(vor ? "\nVOR " : "\nNDB ");
    if (!frequency.empty()) {
        svg_.text(frequency);
        svg_.text(vor ? " MHz" : " kHz");
    } else {
        svg_.text("frequency unknown");
    }
    if (station.has_course()) {
        svg_.text(", course ");
        svg_.decimal(station.course_deg, 1);
        svg_.text("\xC2\xB0");
    }
    if (station.has_elevation()) {
        svg_.text("\nelevation ");
        svg_.count(static_cast<std::uint64_t>(station.elevation_ft));
        svg_.text(" ft");
    }
    svg_.text("\n");
    svg_.text_utf8(stations_.file(station));
    svg_.text(", offset ");
    svg_.count(station.offset);
    svg_.end("title");

    if (vor) {
        vor_symbol(svg_);
    } else {
        ndb_symbol(svg_);
    }
    if (station.has_course()) {
        // Courses turn clockwise from north; on the page y grows downwards.
        const double radians = station.course_deg * (std::numbers::pi / 180.0);
        svg_.empty("line", {{"x2", kCourseLength * std::sin(radians)}, {"y2", -kCourseLength * std::cos(radians)}});
    }
    svg_.start("text", {{"x", 8.0}, {"y", 3.5}});
    svg_.text_cp437(ident);
    if (!frequency.empty()) {
        svg_.text(ident.empty() ? "" : " ");
        svg_.text(frequency);
    }
    svg_.end("text");
    svg_.end("g");
    svg_.newline();
}

void SvgMapWriter::end() {
    write_head();
    svg_.start("g", {{"id", "stations"}});
    svg_.newline();
    for (const StoredStation& station : stations_) write_station(station);
    svg_.end("g");
    svg_.newline();
    write_title();
    if (vors_ + ndbs_ == 0) {
        svg_.text_element("text",
                          {{"id", "note"},
                           {"x", width_ / 2},
                           {"y", projection_ ? kTop + projection_->height() / 2 : height_ / 2 + 8},
                           {"text-anchor", "middle"}},
                          "No VOR or NDB station to show");
        svg_.newline();
    }
    if (projection_) write_legend();
    svg_.end("svg");
    svg_.newline();
}

void SvgMapWriter::write_paths() {
    // A long batch would make a title no page can hold: the first few paths
    // name it, the rest are counted.
    constexpr std::size_t kNamed = 3;
    for (std::size_t i = 0; i < paths_.size() && i < kNamed; ++i) {
        if (i > 0) svg_.text(i + 1 == paths_.size() ? " and " : ", ");
        svg_.text_utf8(paths_[i]);
    }
    if (paths_.size() > kNamed) {
        svg_.text(" and ");
        count_of(svg_, paths_.size() - kNamed, "more file", "more files");
    }
}

void SvgMapWriter::write_title() {
    svg_.start("text", {{"id", "title"}, {"x", kLeft}, {"y", 28.0}});
    write_paths();
    svg_.text(": ");
    count_of(svg_, vors_, "VOR", "VORs");
    svg_.text(", ");
    count_of(svg_, ndbs_, "NDB", "NDBs");
    if (left_off_ > 0) {
        svg_.text("; ");
        count_of(svg_, left_off_, "station", "stations");
        svg_.text(" left off (no position on the globe)");
    }
    svg_.end("text");
    svg_.newline();
}

void SvgMapWriter::write_legend() {
    const double y = height_ - 22;
    svg_.start("g", {{"id", "legend"}});
    svg_.newline();
    // One sample symbol of each kind, labelled.
    const auto item = [&](double x, bool vor, bool with_course, std::string_view label) {
        svg_.start("g", {{"class", vor ? "vor" : "ndb"}, {"transform", Translate{x, y}}});
        if (vor) {
            vor_symbol(svg_);
        } else {
            ndb_symbol(svg_);
        }
        if (with_course) svg_.empty("line", {{"x2", 9.9}, {"y2", -9.9}});
        svg_.end("g");
        svg_.newline();
        svg_.text_element("text", {{"x", x + 10}, {"y", y + 3.5}}, label);
        svg_.newline();
    };
    item(kLeft + 6, true, false, "VOR");
    item(kLeft + 66, true, true, "VOR with course (line points along it)");
    item(kLeft + 296, false, false, "NDB");
    svg_.text_element("text", {{"x", kLeft + 356}, {"y", y + 3.5}}, "Labels: identifier and frequency (VOR MHz, NDB kHz)");
    svg_.newline();
    svg_.end("g");
    svg_.newline();
}

void report_left_off(std::FILE* err, std::uint64_t stations) {
    if (stations == 0) return;
    // The count through to_chars rather than a printf length modifier that
    // not every C library reads the same way.
    char digits[24]{};
    std::to_chars(digits, digits + sizeof digits - 1, stations);
    std::fprintf(err, "worldexport: %s %s left off the map: no position on the globe\n",
                 digits, stations == 1 ? "station" : "stations");
}

}  // namespace worldexport
