#include "map/svg_map_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string_view>
#include <utility>

#include "encoding/cp437.hpp"
#include "map/font_metrics.hpp"
#include "map/graticule.hpp"
#include "map/label_placer.hpp"
#include "land/land.hpp"
#include "land/land_clip.hpp"
#include "map/path_data.hpp"
#include "records/radio_frequency.hpp"

namespace worldexport {

namespace {

// The sheet, in units of its viewBox (CSS pixels, 0.2646 mm): a margin all
// round, the title above the map, the latitudes left of it, the longitudes
// and three lines of legend below it. The map is as large as fits the
// room left, centred across it.
constexpr double kMargin = 28;
constexpr double kTitleBaseline = kMargin + 14;
constexpr double kMapTop = kMargin + 30;
constexpr double kMapLeft = kMargin + 44;
constexpr double kMapRight = kMargin + 12;
constexpr double kMapBottom = kMargin + 64;
constexpr double kLegendLine = 13;
// Graticule labels closer than this would run into each other; the lines
// between are drawn without one.
constexpr double kGraticuleLabelSpacing = 40;

// Labels: DejaVu Sans at 9 units, 6.75 points on paper, the size of the
// smaller names on an aeronautical chart; a unit clear of their symbol, and
// a third of their size clear of each other, so that two labels side by
// side read as two.
constexpr double kLabelSize = 9;
constexpr double kLabelGap = 1;
constexpr double kLabelSpacing = 3;
constexpr double kLegendSize = 9;

// The symbols, drawn about the station's position: a hexagon of radius 5.5
// with a dot at its centre for a VOR, its course as a line of 14 units; a
// circle of 4.5 for an NDB. Labels keep clear of them with their strokes.
constexpr std::string_view kHexagonPath = "M-5.5,0L-2.75,-4.76L2.75,-4.76L5.5,0L2.75,4.76L-2.75,4.76Z";
constexpr double kCentreDotRadius = 1.5;
constexpr double kNdbRadius = 4.5;
constexpr double kCourseLength = 14;
constexpr double kVorReach = 5.5 + 0.75;
constexpr double kNdbReach = 4.5 + 0.5;
constexpr double kCourseStroke = 0.75;
// The density layer's dots, their diameter a little over a cell so that
// dots of neighbouring cells join; a labelled station's dot is drawn larger
// on top, and labels keep clear of that size round every dot.
constexpr double kDotDiameter = 1.8;
constexpr double kLabelledDotRadius = 1.0;
constexpr double kDotReach = 1.5;

// The land of 1:50m once a degree is drawn at least this long, 1:110m for
// wider views; coastline points closer than kLandStep to the last one drawn
// add nothing a printer shows.
constexpr double kFineLandUnitsPerDegree = 8;
constexpr double kLandStep = 0.5;

constexpr std::string_view kStyle =
    "\n"
    "text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;font-size:9px}\n"
    ".page{fill:#ffffff}\n"
    "#frame{fill:#d9e7f1;stroke:#7d8c9a;stroke-width:0.8}\n"
    ".land{fill:#f4f0e4;stroke:#b3a98f;stroke-width:0.5;stroke-linejoin:round}\n"
    "#graticule line{stroke:#9fb3c4;stroke-width:0.4}\n"
    "#graticule-labels text{fill:#5f6f7f;font-size:8px}\n"
    ".vor path{fill:#ffffff;stroke:#1c4f9c;stroke-width:1.5}\n"
    ".vor circle{fill:#1c4f9c}\n"
    ".vor line{stroke:#1c4f9c;stroke-width:1.5;stroke-linecap:round}\n"
    ".ndb circle{fill:#a0306f;stroke:#ffffff;stroke-width:1}\n"
    "#stations text{paint-order:stroke;stroke:#ffffff;stroke-width:1.6;stroke-linejoin:round}\n"
    ".vor text{fill:#1c4f9c}\n"
    ".ndb text{fill:#a0306f}\n"
    "#density path{fill:none;stroke-linecap:round;stroke-opacity:0.6}\n"
    "#density .vor{stroke:#1c4f9c}\n"
    "#density .ndb{stroke:#a0306f}\n"
    "#title{font-size:14px;font-weight:bold;fill:#222222}\n"
    "#legend text{fill:#333333}\n"
    "#legend .ndb circle{stroke:none}\n"
    "#note{font-size:13px;fill:#555555}\n";

void vor_symbol(SvgElements& svg) {
    svg.empty("path", {{"d", kHexagonPath}});
    svg.empty("circle", {{"r", kCentreDotRadius}});
}

void ndb_symbol(SvgElements& svg) { svg.empty("circle", {{"r", kNdbRadius}}); }

// A count with its thousands marked, as the legend prints it: 436,144.
std::string grouped(std::uint64_t n) {
    char digits[24]{};
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    const std::string_view plain(digits, static_cast<std::size_t>(result.ptr - digits));
    std::string text;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && (plain.size() - i) % 3 == 0) text += ',';
        text += plain[i];
    }
    return text;
}

std::string count_of(std::uint64_t n, std::string_view one, std::string_view many) {
    return grouped(n) + " " + std::string(n == 1 ? one : many);
}

// Every how many lines a graticule label fits.
int label_every(const GraticuleLines& lines, double units_per_degree) {
    const double spacing = lines.step / 60.0 * units_per_degree;
    if (!(spacing > 0)) return lines.count + 1;
    return std::max(1, static_cast<int>(std::ceil(kGraticuleLabelSpacing / spacing)));
}

// The label as a reader sees it, in UTF-8 for its width: the identifier
// decoded from code page 437 (what XML cannot hold shown as U+FFFD, as the
// document writes it; a tab or line end laid out as a blank), a blank and
// the frequency.
std::string label_text(std::string_view ident_cp437, const FrequencyText& frequency) {
    std::string text;
    for (const char c : ident_cp437) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80) {
            const Utf8Sequence& u = kCp437High[b - 0x80];
            text.append(u.bytes, u.size);
        } else if (b == '\t' || b == '\n' || b == '\r') {
            text += ' ';
        } else if (b < 0x20) {
            text += "\xEF\xBF\xBD";
        } else {
            text += c;
        }
    }
    if (frequency.size > 0) {
        if (!ident_cp437.empty()) text += ' ';
        text.append(frequency.view());
    }
    return text;
}

// Courses turn clockwise from north; on the page y grows downwards.
map::Point course_end(double course_deg) {
    const double radians = course_deg * (std::numbers::pi / 180.0);
    return {kCourseLength * std::sin(radians), -kCourseLength * std::cos(radians)};
}

}  // namespace

struct SvgMapWriter::Label {
    map::PlacedLabel placed;
    double anchor_x;
    double anchor_y;
};

struct SvgMapWriter::Layout {
    double width;
    double height;
    // Down the sheet by this much, title, map and legend together: a map
    // wider than the room for it sits in the middle of the sheet with its
    // legend right below it.
    double shift = 0;
};

// The density layer's cells: row by row across the frame.
struct SvgMapWriter::DotGrid {
    map::Box frame;
    std::size_t columns;
    std::size_t rows;

    explicit DotGrid(const map::Box& f)
        : frame(f),
          columns(static_cast<std::size_t>(std::max(1.0, std::ceil((f.right - f.left) / kDotCell)))),
          rows(static_cast<std::size_t>(std::max(1.0, std::ceil((f.bottom - f.top) / kDotCell)))) {}

    std::uint64_t cell_of(map::Point at) const {
        const double column = std::clamp(std::floor((at.x - frame.left) / kDotCell), 0.0, double(columns - 1));
        const double row = std::clamp(std::floor((at.y - frame.top) / kDotCell), 0.0, double(rows - 1));
        return static_cast<std::uint64_t>(row) * columns + static_cast<std::uint64_t>(column);
    }
    map::Point centre(std::uint64_t cell) const {
        return {frame.left + (static_cast<double>(cell % columns) + 0.5) * kDotCell,
                frame.top + (static_cast<double>(cell / columns) + 0.5) * kDotCell};
    }
};

// What the steps of end() work out for the drawing: the density layer's
// dots and every label placed, with the station each belongs to.
struct SvgMapWriter::Plan {
    DotGrid grid;
    map::LabelPlacer placer;
    std::vector<std::uint64_t> vor_cells;
    std::vector<std::uint64_t> ndb_cells;
    std::vector<std::uint32_t> label_of;  // per station; past labels.size(): none
    std::vector<Label> labels;
};

SvgMapWriter::SvgMapWriter(print::Output& out, std::vector<std::string> paths, MapOptions options)
    : svg_(out), out_(out), paths_(std::move(paths)), options_(options) {}

void SvgMapWriter::record(const ExportRecord& record) {
    if (record.kind != RecordKind::vor && record.kind != RecordKind::ndb) return;
    const auto position = placeable_position(record);
    if (!position) {
        ++left_off_;
        return;
    }
    if (options_.region && !options_.region->contains(position->latitude, position->longitude)) return;
    stations_.add(record, position->latitude, position->longitude);
    ++(record.kind == RecordKind::vor ? summary_.vors : summary_.ndbs);
}

// The map in four steps: the view and the sheet's layout; the symbols,
// each known to the label placer before the first label; the labels; and
// the drawing of stations over the land and graticule.
void SvgMapWriter::end() {
    const Layout layout = lay_out_view();
    write_head(layout);
    if (projection_) {
        const MapProjection& p = *projection_;
        const map::Box frame{p.left(), p.top(), p.left() + p.width(), p.top() + p.height()};
        svg_.empty("rect", {{"id", "frame"}, {"x", frame.left}, {"y", frame.top}, {"width", p.width()},
                            {"height", p.height()}});
        svg_.newline();
        write_land(p);
        write_graticule(p);

        summary_.density = stations_.size() > kMostStationsDrawnOneByOne;
        const double label_height = map::line_extent(kLabelSize).ascent + map::line_extent(kLabelSize).descent;
        Plan plan{DotGrid(frame), map::LabelPlacer(frame, label_height, kLabelGap, kLabelSpacing), {}, {}, {}, {}};
        place_symbols(plan);
        place_labels(plan, label_height);
        draw_stations(plan);
    }
    write_title(layout);
    if (summary_.vors + summary_.ndbs == 0) {
        svg_.text_element("text",
                          {{"id", "note"},
                           {"x", layout.width / 2},
                           {"y", projection_ ? projection_->top() + projection_->height() / 2 : layout.height / 2},
                           {"text-anchor", "middle"}},
                          "No VOR or NDB station to show");
        svg_.newline();
    }
    write_legend(layout);
    svg_.end("svg");
    svg_.newline();
}

map::Point SvgMapWriter::at(const StoredStation& s) const {
    const MapProjection& p = *projection_;
    return {p.x(p.view().unwrapped(s.longitude)), p.y(s.latitude)};
}

// The view: the region asked for, or that of the stations; then as large as
// the sheet's room allows, centred across it.
SvgMapWriter::Layout SvgMapWriter::lay_out_view() {
    const PaperSize& paper = paper_size(options_.paper);
    Layout layout{paper.width_mm * kUnitsPerMillimetre, paper.height_mm * kUnitsPerMillimetre};
    const std::vector<StoredStation>& all = stations_.stations();
    if (options_.region) {
        projection_.emplace(view_of_region(*options_.region), 0, 0, 1, 1);
    } else if (!all.empty()) {
        std::vector<GeoPoint> positions;
        positions.reserve(all.size());
        for (const StoredStation& s : all) positions.push_back({s.latitude, s.longitude});
        projection_.emplace(view_of_stations(positions), 0, 0, 1, 1);
    }
    if (projection_) {
        const double room_width = layout.width - kMapLeft - kMapRight;
        const double room_height = layout.height - kMapTop - kMapBottom;
        const MapView view = projection_->view();
        const MapProjection sized(view, kMapLeft, kMapTop, room_width, room_height);
        layout.shift = (room_height - sized.height()) / 2;
        projection_.emplace(view, kMapLeft + (room_width - sized.width()) / 2, kMapTop + layout.shift, room_width,
                            room_height);
        fine_land_ = projection_->height() / (view.north - view.south) >= kFineLandUnitsPerDegree;
    }
    return layout;
}

// Every symbol is known to the placer before the first label: the dots of
// the density layer, or each station's symbol and its course line.
void SvgMapWriter::place_symbols(Plan& plan) {
    const std::vector<StoredStation>& all = stations_.stations();
    if (summary_.density) {
        for (const StoredStation& s : all) (s.vor ? plan.vor_cells : plan.ndb_cells).push_back(plan.grid.cell_of(at(s)));
        for (auto* cells : {&plan.vor_cells, &plan.ndb_cells}) {
            std::sort(cells->begin(), cells->end());
            cells->erase(std::unique(cells->begin(), cells->end()), cells->end());
            for (const std::uint64_t cell : *cells) plan.placer.add_symbol(plan.grid.centre(cell), kDotReach);
        }
        summary_.vor_dots = plan.vor_cells.size();
        summary_.ndb_dots = plan.ndb_cells.size();
        return;
    }
    for (const StoredStation& s : all) {
        const map::Point centre = at(s);
        plan.placer.add_symbol(centre, s.vor ? kVorReach : kNdbReach);
        if (!s.has_course()) continue;
        // The course line beyond the hexagon, as short boxes along it.
        const map::Point end = course_end(s.course_deg);
        constexpr int kPieces = 4;
        for (int i = 0; i < kPieces; ++i) {
            const double t0 = (kVorReach / kCourseLength) + (1 - kVorReach / kCourseLength) * i / kPieces;
            const double t1 = (kVorReach / kCourseLength) + (1 - kVorReach / kCourseLength) * (i + 1) / kPieces;
            const double x0 = centre.x + end.x * t0, y0 = centre.y + end.y * t0;
            const double x1 = centre.x + end.x * t1, y1 = centre.y + end.y * t1;
            plan.placer.add_obstacle({std::min(x0, x1) - kCourseStroke, std::min(y0, y1) - kCourseStroke,
                                      std::max(x0, x1) + kCourseStroke, std::max(y0, y1) + kCourseStroke});
        }
    }
}

// Labels by priority: VORs, then NDBs, each in the order handed in; in the
// density layer one label to a dot, at the dot.
void SvgMapWriter::place_labels(Plan& plan, double label_height) {
    const std::vector<StoredStation>& all = stations_.stations();
    plan.label_of.assign(all.size(), std::numeric_limits<std::uint32_t>::max());
    std::vector<bool> cell_labelled(summary_.density ? plan.grid.rows * plan.grid.columns : 0);
    for (const bool vor : {true, false}) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const StoredStation& s = all[i];
            if (s.vor != vor) continue;
            map::Point anchor = at(s);
            double reach = s.vor ? kVorReach : kNdbReach;
            std::uint64_t cell = 0;
            if (summary_.density) {
                cell = plan.grid.cell_of(anchor);
                if (cell_labelled[cell]) continue;
                anchor = plan.grid.centre(cell);
                reach = kDotReach;
            }
            const std::string text = label_text(stations_.ident(s), frequency_text(s.kind(), s.frequency()));
            if (text.empty()) continue;
            const auto placed = plan.placer.place(anchor, reach, map::text_width(text, kLabelSize), label_height);
            if (!placed) continue;
            if (summary_.density) cell_labelled[cell] = true;
            plan.label_of[i] = static_cast<std::uint32_t>(plan.labels.size());
            plan.labels.push_back({*placed, anchor.x, anchor.y});
        }
    }
    summary_.labelled = plan.labels.size();
}

// The density layer under the stations, then each station with its
// symbol (or, in the density layer, the labelled ones as a dot) and label.
void SvgMapWriter::draw_stations(const Plan& plan) {
    const std::vector<StoredStation>& all = stations_.stations();
    if (summary_.density) write_density(*projection_, plan.vor_cells, plan.ndb_cells, plan.grid.columns);
    svg_.start("g", {{"id", "stations"}});
    svg_.newline();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Label* label = plan.label_of[i] < plan.labels.size() ? &plan.labels[plan.label_of[i]] : nullptr;
        if (summary_.density) {
            if (label) write_station(all[i], label->anchor_x, label->anchor_y, label, true);
        } else {
            const map::Point centre = at(all[i]);
            write_station(all[i], centre.x, centre.y, label, false);
        }
    }
    svg_.end("g");
    svg_.newline();
}

void SvgMapWriter::write_head(const Layout& layout) {
    const PaperSize& paper = paper_size(options_.paper);
    char width[16]{};
    char height[16]{};
    std::snprintf(width, sizeof width, "%dmm", static_cast<int>(paper.width_mm));
    std::snprintf(height, sizeof height, "%dmm", static_cast<int>(paper.height_mm));
    out_.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 39);
    svg_.start("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                       {"version", "1.1"},
                       {"width", std::string_view(width)},
                       {"height", std::string_view(height)},
                       {"viewBox", ViewBox{layout.width, layout.height}}});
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
}

void SvgMapWriter::write_land(const MapProjection& p) {
    const MapView& view = p.view();
    const std::vector<map::GeoRing> rings =
        map::clip_land(fine_land_ ? map::LandScale::fine_50m : map::LandScale::coarse_110m,
                       map::GeoBox{view.west, view.south, view.east, view.north});
    PathData d(1);
    for (const map::GeoRing& ring : rings) {
        // Points closer than a step to the last one kept are dropped; a ring
        // left with fewer than three is too small to print.
        std::vector<map::Point> kept;
        for (const map::LonLat& q : ring) {
            const map::Point at{p.x(q.lon), p.y(q.lat)};
            if (!kept.empty() && std::fabs(at.x - kept.back().x) < kLandStep &&
                std::fabs(at.y - kept.back().y) < kLandStep)
                continue;
            kept.push_back(at);
        }
        if (kept.size() < 3) continue;
        d.move_to(kept[0].x, kept[0].y);
        for (std::size_t i = 1; i < kept.size(); ++i) d.line_to(kept[i].x, kept[i].y);
        d.close();
    }
    if (d.empty()) return;
    svg_.empty("path", {{"class", "land"}, {"fill-rule", "evenodd"}, {"d", d.view()}});
    svg_.newline();
}

void SvgMapWriter::write_graticule(const MapProjection& p) {
    const MapView& view = p.view();
    const double left = p.left();
    const double top = p.top();
    const double right = left + p.width();
    const double bottom = top + p.height();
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
        svg_.text_element("text", {{"x", left - 5}, {"y", p.y(minutes / 60.0) + 3}, {"text-anchor", "end"}},
                          latitude_label(minutes));
        svg_.newline();
    }
    const int every_meridian = label_every(meridians, p.width() / (view.east - view.west));
    for (int i = 0; i < meridians.count; ++i) {
        const int minutes = meridians.first + i * meridians.step;
        if ((minutes / meridians.step) % every_meridian != 0) continue;
        svg_.text_element("text", {{"x", p.x(minutes / 60.0)}, {"y", bottom + 12}, {"text-anchor", "middle"}},
                          longitude_label(minutes));
        svg_.newline();
    }
    svg_.end("g");
    svg_.newline();
}

void SvgMapWriter::write_density(const MapProjection& p, const std::vector<std::uint64_t>& vor_cells,
                                 const std::vector<std::uint64_t>& ndb_cells, std::size_t columns) {
    // In cell units: each dot a zero-length line stroked with round caps,
    // moved to from the dot before it by whole cells; NDBs first, so that
    // the VORs, the more often used, stay on top.
    svg_.start("g", {{"id", "density"}, {"transform", TranslateScale{p.left(), p.top(), kDotCell}},
                     {"stroke-width", kDotDiameter / kDotCell}});
    svg_.newline();
    for (const auto& [cells, kind] : {std::pair{&ndb_cells, "ndb"}, std::pair{&vor_cells, "vor"}}) {
        if (cells->empty()) continue;
        PathData d(1);
        std::int64_t column = 0;
        std::int64_t row = 0;
        bool first = true;
        for (const std::uint64_t cell : *cells) {
            const auto c = static_cast<std::int64_t>(cell % columns);
            const auto r = static_cast<std::int64_t>(cell / columns);
            if (first) {
                d.move_to(static_cast<double>(c) + 0.5, static_cast<double>(r) + 0.5);
                d.dot_by(0, 0);
                first = false;
            } else {
                d.dot_by(c - column, r - row);
            }
            column = c;
            row = r;
        }
        svg_.empty("path", {{"class", kind}, {"d", d.view()}});
        svg_.newline();
    }
    svg_.end("g");
    svg_.newline();
}

void SvgMapWriter::write_station(const StoredStation& s, double x, double y, const Label* label, bool dot) {
    const FrequencyText frequency = frequency_text(s.kind(), s.frequency());
    const std::string_view ident = stations_.ident(s);
    const std::string_view name = stations_.name(s);
    svg_.start("g", {{"class", s.vor ? "vor" : "ndb"}, {"transform", Translate{x, y}}});
    // What a browser shows on hover: name and identifier, frequency (and
    // course), elevation, and where the record lies in which file.
    svg_.start("title");
    svg_.text_cp437(name);
    if (!ident.empty()) {
        svg_.text(name.empty() ? "(" : " (");
        svg_.text_cp437(ident);
        svg_.text(")");
    }
    svg_.text(s.vor ? "\nVOR " : "\nNDB ");
    if (frequency.size > 0) {
        svg_.text(frequency.view());
        svg_.text(" ");
        svg_.text(frequency.unit);
    } else {
        svg_.text("frequency unknown");
    }
    if (s.has_course()) {
        svg_.text(", course ");
        svg_.decimal(s.course_deg, 1);
        svg_.text("\xC2\xB0");
    }
    if (s.has_elevation) {
        svg_.text("\nelevation ");
        if (s.elevation_ft < 0) svg_.text("-");
        svg_.count(s.elevation_ft < 0 ? 0 - static_cast<std::uint64_t>(s.elevation_ft)
                                      : static_cast<std::uint64_t>(s.elevation_ft));
        svg_.text(" ft");
    }
    svg_.text("\n");
    svg_.text_utf8(stations_.file(s));
    svg_.text(", offset ");
    svg_.count(s.offset);
    svg_.end("title");

    if (dot) {
        svg_.empty("circle", {{"r", kLabelledDotRadius}});
    } else {
        if (s.vor) {
            vor_symbol(svg_);
        } else {
            ndb_symbol(svg_);
        }
        if (s.has_course()) {
            const map::Point end = course_end(s.course_deg);
            svg_.empty("line", {{"x2", end.x}, {"y2", end.y}});
        }
    }
    if (label) {
        // The text's baseline sits the font's descent above the box's foot;
        // its anchor is the side of the box nearer the symbol.
        const map::Box& box = label->placed.box;
        const map::TextAnchor anchor = map::text_anchor(label->placed.position);
        const double baseline = box.bottom - map::line_extent(kLabelSize).descent - y;
        const double tx = anchor == map::TextAnchor::start ? box.left - x
                          : anchor == map::TextAnchor::end ? box.right - x
                                                           : (box.left + box.right) / 2 - x;
        if (anchor == map::TextAnchor::start) {
            svg_.start("text", {{"x", tx}, {"y", baseline}});
        } else {
            svg_.start("text", {{"x", tx}, {"y", baseline},
                                {"text-anchor", anchor == map::TextAnchor::end ? "end" : "middle"}});
        }
        svg_.text_cp437(ident);
        if (frequency.size > 0) {
            svg_.text(ident.empty() ? "" : " ");
            svg_.text(frequency.view());
        }
        svg_.end("text");
    }
    svg_.end("g");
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
        svg_.count(paths_.size() - kNamed);
        svg_.text(paths_.size() - kNamed == 1 ? " more file" : " more files");
    }
}

void SvgMapWriter::write_title(const Layout& layout) {
    const double x = projection_ ? projection_->left() : kMapLeft;
    svg_.start("text", {{"id", "title"}, {"x", x}, {"y", kTitleBaseline + layout.shift}});
    write_paths();
    svg_.text(": ");
    svg_.text(count_of(summary_.vors, "VOR", "VORs"));
    svg_.text(", ");
    svg_.text(count_of(summary_.ndbs, "NDB", "NDBs"));
    if (left_off_ > 0) {
        svg_.text("; ");
        svg_.text(count_of(left_off_, "station", "stations"));
        svg_.text(" left off (no position on the globe)");
    }
    svg_.end("text");
    svg_.newline();
}

void SvgMapWriter::write_legend(const Layout& layout) {
    const double left = projection_ ? projection_->left() : kMapLeft;
    const double bottom = layout.height - kMargin - layout.shift;
    const double symbols_y = bottom - 2 * kLegendLine - 4;
    svg_.start("g", {{"id", "legend"}});
    svg_.newline();
    double x = left + 6;
    const auto item = [&](bool vor, bool with_course, bool dot, std::string_view label) {
        svg_.start("g", {{"class", vor ? "vor" : "ndb"}, {"transform", Translate{x, symbols_y}}});
        if (dot) {
            svg_.empty("circle", {{"r", kDotDiameter / 2 + 0.6}});
        } else if (vor) {
            vor_symbol(svg_);
        } else {
            ndb_symbol(svg_);
        }
        if (with_course) svg_.empty("line", {{"x2", 9.9}, {"y2", -9.9}});
        svg_.end("g");
        svg_.newline();
        svg_.text_element("text", {{"x", x + 10}, {"y", symbols_y + 3.5}}, label);
        svg_.newline();
        x += 10 + map::text_width(label, kLegendSize) + 22;
    };
    if (summary_.density) {
        item(true, false, true, "VOR");
        item(false, false, true, "NDB");
    } else {
        item(true, false, false, "VOR");
        item(true, true, false, "VOR with course (the line points along it)");
        item(false, false, false, "NDB");
    }
    svg_.text_element("text", {{"x", x - 6}, {"y", symbols_y + 3.5}},
                      "Labels: identifier and frequency (VOR MHz, NDB kHz)");
    svg_.newline();

    // What the map holds and how it is drawn.
    const std::uint64_t stations = summary_.vors + summary_.ndbs;
    std::string holds = count_of(summary_.vors, "VOR", "VORs") + " and " + count_of(summary_.ndbs, "NDB", "NDBs");
    if (stations == 0) {
        holds += ".";
    } else if (summary_.density) {
        holds += ", more than " + grouped(kMostStationsDrawnOneByOne) + ": one dot for the stations within 0.4 mm (" +
                 count_of(summary_.vor_dots, "VOR dot", "VOR dots") + ", " +
                 count_of(summary_.ndb_dots, "NDB dot", "NDB dots") + "); " + grouped(summary_.labelled) +
                 " labelled where there was room, with a title on hover.";
    } else {
        holds += ", each drawn as its symbol with its title on hover; " + grouped(summary_.labelled) +
                 " labelled, " + grouped(stations - summary_.labelled) + " without room for a label.";
    }
    svg_.text_element("text", {{"x", left}, {"y", bottom - kLegendLine}}, holds);
    svg_.newline();
    std::string credit = "Land: Natural Earth (public domain), ";
    credit += fine_land_ ? "1:50m" : "1:110m";
    credit += ". Equirectangular projection; sheet ";
    credit += paper_size(options_.paper).name;
    credit += " landscape.";
    svg_.text_element("text", {{"x", left}, {"y", bottom}}, credit);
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
