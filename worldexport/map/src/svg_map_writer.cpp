#include "map/svg_map_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>

#include "encoding/cp437.hpp"
#include "map/font_metrics.hpp"
#include "map/graticule.hpp"
#include "map/label_placer.hpp"
#include "land/border_clip.hpp"
#include "land/land.hpp"
#include "land/land_clip.hpp"
#include "map/path_data.hpp"
#include "records/radio_frequency.hpp"

namespace worldexport {

namespace {

// The sheet, in units of its viewBox (CSS pixels, 0.2646 mm): a margin all
// round, the title above the map, the latitudes left of it, the longitudes
// and four lines of legend below it. The map is as large as fits the
// room left, centred across it.
constexpr double kMargin = 28;
constexpr double kTitleBaseline = kMargin + 14;
constexpr double kMapTop = kMargin + 30;
constexpr double kMapLeft = kMargin + 44;
constexpr double kMapRight = kMargin + 12;
constexpr double kMapBottom = kMargin + 77;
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
constexpr double kNdbRadiusDrawn = 4.5;
constexpr double kCourseLength = 14;
constexpr double kVorReach = 5.5 + 0.75;
constexpr double kNdbReach = 4.5 + 0.5;
constexpr double kCourseStroke = 0.75;
// The symbols as discs for the rule of the density layer: a hexagon of
// radius 5.5, a circle of 4.5, and a VOR and an NDB on one site (within
// 0.1 NM) as one disc of 7.5 with the hexagon inside it.
constexpr double kVorRadius = 5.5;
constexpr double kNdbRadius = kNdbRadiusDrawn;
constexpr double kOnSiteReach = kOnSiteRadius + 0.5;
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
    ".border{fill:none;stroke:#a39a80;stroke-width:0.5;stroke-dasharray:2.5 1;stroke-linejoin:round}\n"
    "#graticule line{stroke:#9fb3c4;stroke-width:0.4}\n"
    "#graticule-labels text{fill:#5f6f7f;font-size:8px}\n"
    ".vor path{fill:#ffffff;stroke:#1c4f9c;stroke-width:1.5}\n"
    ".vor circle{fill:#1c4f9c}\n"
    ".vor line{stroke:#1c4f9c;stroke-width:1.5;stroke-linecap:round}\n"
    ".ndb circle{fill:#a0306f;stroke:#ffffff;stroke-width:1}\n"
    ".site{fill:#a0306f;stroke:#ffffff;stroke-width:1}\n"
    "#legend .vor .ndb-dot{fill:#a0306f}\n"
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

void ndb_symbol(SvgElements& svg) { svg.empty("circle", {{"r", kNdbRadiusDrawn}}); }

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
std::string label_text(std::string_view ident_cp437, const records::FrequencyText& frequency) {
    std::string text;
    for (const char c : ident_cp437) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= 0x80) {
            const encoding::Utf8Sequence& u = encoding::kCp437High[b - 0x80];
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
    Paper paper = Paper::a4;
    bool portrait = false;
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

// How a station is drawn: its symbol, its symbol shared with the VOR of its
// site (an NDB), or a dot of the density layer.
enum class SvgMapWriter::Drawn : std::uint8_t { symbol, on_site, dot };

// What the steps of end() work out for one sheet: the view on it, how each
// station is drawn, the density layer's dots and every label placed, with
// the station each belongs to.
struct SvgMapWriter::Plan {
    Layout layout;
    std::optional<MapProjection> projection;
    bool fine_land = false;
    std::optional<DotGrid> grid;
    std::optional<map::LabelPlacer> placer;
    std::vector<Drawn> drawn;                // per station
    std::vector<std::uint64_t> dots;         // their cells, sorted
    std::vector<std::uint32_t> dot_of;       // per station: its dot, or kNone
    std::vector<std::uint64_t> vor_cells;    // the dots of each kind, sorted
    std::vector<std::uint64_t> ndb_cells;
    std::vector<std::uint32_t> label_of;     // per station; past labels.size(): none
    std::vector<Label> labels;
    std::uint64_t dotted = 0;                // stations drawn as dots
    std::uint64_t on_site = 0;               // VOR and NDB pairs drawn as one symbol
};

SvgMapWriter::SvgMapWriter(print::Output& out, std::vector<std::string> paths, MapOptions options)
    : svg_(out), out_(out), paths_(std::move(paths)), options_(options) {}

SvgMapWriter::~SvgMapWriter() = default;

void SvgMapWriter::record(const records::ExportRecord& record) {
    if (record.kind != records::RecordKind::vor && record.kind != records::RecordKind::ndb) return;
    const auto position = placeable_position(record);
    if (!position) {
        ++left_off_;
        return;
    }
    if (options_.region && !options_.region->contains(position->latitude, position->longitude)) return;
    stations_.add(record, position->latitude, position->longitude);
    ++(record.kind == records::RecordKind::vor ? summary_.vors : summary_.ndbs);
}

// The map in steps: the view and the sheet's layout; how each station is
// drawn, its symbol or a dot; the symbols, each known to the label placer
// before the first label; the labels; and the drawing of stations over the
// land, borders and graticule, all clipped to the frame.
void SvgMapWriter::end() {
    find_view();
    pair_sites();
    measure_labels();
    plan_ = std::make_unique<Plan>(plan_sheet({options_.paper, options_.orientation}));
    const Plan& plan = *plan_;
    summary_.labelled = plan.labels.size();
    summary_.density = plan.dotted > 0;
    summary_.dotted = plan.dotted;
    summary_.on_site = plan.on_site;
    summary_.vor_dots = plan.vor_cells.size();
    summary_.ndb_dots = plan.ndb_cells.size();
    summary_.portrait = plan.layout.portrait;
    suggest_sheet();

    write_head(plan.layout);
    if (plan.projection) {
        const MapProjection& p = *plan.projection;
        svg_.start("defs");
        svg_.start("clipPath", {{"id", "frame-clip"}});
        svg_.empty("rect", {{"x", p.left()}, {"y", p.top()}, {"width", p.width()}, {"height", p.height()}});
        svg_.end("clipPath");
        svg_.end("defs");
        svg_.newline();
        svg_.empty("rect", {{"id", "frame"}, {"x", p.left()}, {"y", p.top()}, {"width", p.width()},
                            {"height", p.height()}});
        svg_.newline();
        svg_.start("g", {{"clip-path", "url(#frame-clip)"}});
        svg_.newline();
        write_land(p, plan.fine_land);
        write_borders(p, plan.fine_land);
        write_graticule_lines(p);
        draw_stations(plan);
        svg_.end("g");
        svg_.newline();
        write_graticule_labels(p);
    }
    write_title(plan.layout);
    if (summary_.vors + summary_.ndbs == 0) {
        svg_.text_element("text",
                          {{"id", "note"},
                           {"x", plan.layout.width / 2},
                           {"y", plan.projection ? plan.projection->top() + plan.projection->height() / 2
                                                 : plan.layout.height / 2},
                           {"text-anchor", "middle"}},
                          "No VOR or NDB station to show");
        svg_.newline();
    }
    write_legend(plan);
    svg_.end("svg");
    svg_.newline();
}

// The view: the region asked for, or that of the stations.
void SvgMapWriter::find_view() {
    const std::vector<StoredStation>& all = stations_.stations();
    if (options_.region) {
        view_ = view_of_region(*options_.region);
    } else if (!all.empty()) {
        std::vector<GeoPoint> positions;
        positions.reserve(all.size());
        for (const StoredStation& s : all) positions.push_back({s.latitude, s.longitude});
        view_ = view_of_stations(positions);
    }
}

// A VOR and an NDB within kSameSiteNauticalMiles of each other share one
// symbol; each VOR takes the first NDB of its site, in the order handed in.
void SvgMapWriter::pair_sites() {
    const std::vector<StoredStation>& all = stations_.stations();
    partner_.assign(all.size(), kNone);
    // The VORs in bands of latitude a little wider than a site, counted
    // into one array band by band (in the order handed in within each);
    // each NDB looks in its own band and the two beside it.
    constexpr double kDegreesOfLatitude = kSameSiteNauticalMiles / 60.0;
    constexpr double kBandsPerDegree = 500.0;
    static_assert(1.0 / kBandsPerDegree > kDegreesOfLatitude);
    constexpr auto kBands = static_cast<std::size_t>(180 * kBandsPerDegree) + 1;
    const auto band_of = [](double latitude) {
        return static_cast<std::size_t>(std::clamp((latitude + 90) * kBandsPerDegree, 0.0, double(kBands - 1)));
    };
    // Each station with its position, so that the look through a band
    // reads one array in order; the NDBs in the same order of bands, so
    // that one band's VORs are read for its NDBs while they are at hand.
    struct Banded {
        double latitude;
        double longitude;
        std::uint32_t index;
    };
    const auto by_band = [&](bool vor, std::vector<std::uint32_t>& starts) {
        starts.assign(kBands + 1, 0);
        std::size_t count = 0;
        for (const StoredStation& s : all) {
            if (s.vor != vor) continue;
            ++starts[band_of(s.latitude) + 1];
            ++count;
        }
        for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
        std::vector<Banded> banded(count);
        std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].vor == vor)
                banded[fill[band_of(all[i].latitude)]++] = {all[i].latitude, all[i].longitude,
                                                            static_cast<std::uint32_t>(i)};
        return banded;
    };
    std::size_t vor_count = 0;
    for (const StoredStation& s : all) vor_count += s.vor ? 1 : 0;
    if (vor_count == 0 || vor_count == all.size()) return;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint32_t> ndb_starts;
    const std::vector<Banded> vors = by_band(true, starts);
    const std::vector<Banded> ndbs = by_band(false, ndb_starts);
    // Each NDB takes the first VOR of its site still free, the NDBs in the
    // order handed in, so the pairs come out alike however they are found.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates;  // NDB, VOR
    for (const Banded& ndb : ndbs) {
        const std::size_t band = band_of(ndb.latitude);
        const double east_scale = std::cos(ndb.latitude * (std::numbers::pi / 180.0)) * 60.0;
        for (std::size_t b = band > 0 ? band - 1 : 0; b <= std::min(band + 1, kBands - 1); ++b) {
            for (std::uint32_t k = starts[b]; k < starts[b + 1]; ++k) {
                const Banded& vor = vors[k];
                const double north = (vor.latitude - ndb.latitude) * 60.0;
                if (std::fabs(north) > kSameSiteNauticalMiles) continue;
                double dlon = std::fabs(vor.longitude - ndb.longitude);
                if (dlon > 180) dlon = 360 - dlon;
                const double east = dlon * east_scale;
                if (east * east + north * north > kSameSiteNauticalMiles * kSameSiteNauticalMiles) continue;
                candidates.push_back({ndb.index, vor.index});
            }
        }
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [ndb, vor] : candidates) {
        if (partner_[ndb] != kNone || partner_[vor] != kNone) continue;
        partner_[vor] = ndb;
        partner_[ndb] = vor;
    }
}

map::Point SvgMapWriter::at(const MapProjection& p, const StoredStation& s) {
    return {p.x(p.view().unwrapped(s.longitude)), p.y(s.latitude)};
}

// The sheet: portrait when the view is taller than wide (after the cosine
// of its latitude), landscape otherwise, unless asked; the map as large as
// the sheet's room allows, centred across it.
SvgMapWriter::Layout SvgMapWriter::lay_out(const Sheet& sheet, std::optional<MapProjection>& projection) const {
    const PaperSize& paper = paper_size(sheet.paper);
    bool portrait = sheet.orientation == Orientation::portrait;
    if (sheet.orientation == Orientation::follow_view && view_) {
        const MapProjection shape(*view_, 0, 0, 1000, 1000);
        portrait = shape.height() > shape.width();
    }
    const double long_side = paper.width_mm * kUnitsPerMillimetre;
    const double short_side = paper.height_mm * kUnitsPerMillimetre;
    Layout layout{portrait ? short_side : long_side, portrait ? long_side : short_side, 0, sheet.paper, portrait};
    if (view_) {
        const double room_width = layout.width - kMapLeft - kMapRight;
        const double room_height = layout.height - kMapTop - kMapBottom;
        const MapProjection sized(*view_, kMapLeft, kMapTop, room_width, room_height);
        layout.shift = (room_height - sized.height()) / 2;
        projection.emplace(*view_, kMapLeft + (room_width - sized.width()) / 2, kMapTop + layout.shift, room_width,
                           room_height);
    }
    return layout;
}

SvgMapWriter::Plan SvgMapWriter::plan_sheet(const Sheet& sheet) const {
    Plan plan;
    plan.layout = lay_out(sheet, plan.projection);
    if (!plan.projection) return plan;
    const MapProjection& p = *plan.projection;
    plan.fine_land = p.height() / (p.view().north - p.view().south) >= kFineLandUnitsPerDegree;
    const map::Box frame{p.left(), p.top(), p.left() + p.width(), p.top() + p.height()};
    plan.grid.emplace(frame);
    plan.placer.emplace(frame, label_height(), kLabelGap, kLabelSpacing, kDotCell);
    plan.placer->set_dot_grid(kDotCell, kDotReach);
    choose_symbols(plan);
    place_symbols(plan);
    place_labels(plan);
    // What only the placing needed, let go before another sheet is weighed.
    plan.placer.reset();
    plan.dot_of = {};
    return plan;
}

double SvgMapWriter::label_height() {
    return map::line_extent(kLabelSize).ascent + map::line_extent(kLabelSize).descent;
}

namespace {

// The area two discs share.
double shared_area(map::Point a, double ra, map::Point b, double rb) {
    const double d = std::hypot(a.x - b.x, a.y - b.y);
    if (d >= ra + rb) return 0;
    const double small = std::min(ra, rb);
    if (d <= std::fabs(ra - rb)) return std::numbers::pi * small * small;
    const double alpha = std::acos(std::clamp((d * d + ra * ra - rb * rb) / (2 * d * ra), -1.0, 1.0));
    const double beta = std::acos(std::clamp((d * d + rb * rb - ra * ra) / (2 * d * rb), -1.0, 1.0));
    return ra * ra * (alpha - std::sin(2 * alpha) / 2) + rb * rb * (beta - std::sin(2 * beta) / 2);
}

// The distance below which two discs share more than half of the smaller
// one's area: the shared area falls as the centres part, so halving finds
// it.
double crowding_distance(double ra, double rb) {
    const double smaller = std::min(ra, rb);
    double near = 0;
    double far = ra + rb;
    for (int i = 0; i < 60; ++i) {
        const double d = (near + far) / 2;
        (shared_area({0, 0}, ra, {d, 0}, rb) > std::numbers::pi * smaller * smaller / 2 ? near : far) = d;
    }
    return near;
}

}  // namespace

namespace {

// Keys made in the order of their low bits (the station) sorted by their
// cell above bit 33, kept in that order within a cell: a stable radix sort
// of the cell's bits, 12 at a time.
void sort_by_cell(std::vector<std::uint64_t>& keys, std::size_t cells) {
    constexpr int kDigit = 12;
    constexpr std::size_t kValues = std::size_t{1} << kDigit;
    std::vector<std::uint64_t> other(keys.size());
    std::vector<std::size_t> count(kValues + 1);
    for (int shift = 33; (std::uint64_t{1} << (shift - 33)) < cells; shift += kDigit) {
        std::fill(count.begin(), count.end(), 0);
        for (const std::uint64_t k : keys) ++count[(k >> shift & (kValues - 1)) + 1];
        for (std::size_t v = 1; v <= kValues; ++v) count[v] += count[v - 1];
        for (const std::uint64_t k : keys) other[count[k >> shift & (kValues - 1)]++] = k;
        keys.swap(other);
    }
}

}  // namespace

namespace {

// For each pair of the three symbols' sizes (NDB, VOR, a shared site), the
// distance below which they crowd each other, and the nearest of them.
struct Crowding {
    double limit[3][3];
    double nearest = std::numeric_limits<double>::infinity();
};

Crowding crowding_of_symbols() {
    const double radii[3] = {kNdbRadius, kVorRadius, kOnSiteRadius};
    Crowding crowding{};
    crowding.nearest = std::numeric_limits<double>::infinity();
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            crowding.limit[a][b] = crowding_distance(radii[a], radii[b]);
            crowding.nearest = std::min(crowding.nearest, crowding.limit[a][b]);
        }
    }
    return crowding;
}

}  // namespace

// The symbols in a grid of buckets as wide as the largest symbol's radius:
// two symbols can crowd each other only when their centres lie closer than
// that, so every station that could is in the eight buckets around. The
// buckets are one array of members, bucket after bucket, counted first.
struct SvgMapWriter::SymbolBuckets {
    struct Member {
        double x;
        double y;
        std::uint32_t index;
        int size;  // 0 an NDB, 1 a VOR, 2 a shared site (Crowding's order)
    };
    std::size_t columns;
    std::size_t rows;
    std::vector<std::uint32_t> starts;  // per bucket, its first member; one more at the end
    std::vector<Member> members;
};

SvgMapWriter::SymbolBuckets SvgMapWriter::bucket_symbols(const Plan& plan) const {
    const std::vector<StoredStation>& all = stations_.stations();
    const MapProjection& p = *plan.projection;
    const map::Box& frame = plan.grid->frame;
    const auto size_of = [&](std::size_t i) { return partner_[i] != kNone ? 2 : all[i].vor ? 1 : 0; };
    // The symbols: every station but the NDB of a shared site, whose VOR
    // stands for both.
    const auto is_symbol = [&](std::size_t i) { return all[i].vor || partner_[i] == kNone; };
    constexpr double kBucket = kOnSiteRadius;
    SymbolBuckets buckets;
    buckets.columns = static_cast<std::size_t>((frame.right - frame.left) / kBucket) + 1;
    buckets.rows = static_cast<std::size_t>((frame.bottom - frame.top) / kBucket) + 1;
    const std::size_t columns = buckets.columns;
    const std::size_t rows = buckets.rows;
    const auto bucket_of = [&](map::Point at) {
        const auto column = static_cast<std::size_t>(
            std::clamp(std::floor((at.x - frame.left) / kBucket), 0.0, double(columns - 1)));
        const auto row =
            static_cast<std::size_t>(std::clamp(std::floor((at.y - frame.top) / kBucket), 0.0, double(rows - 1)));
        return static_cast<std::uint32_t>(row * columns + column);
    };
    buckets.starts.assign(columns * rows + 1, 0);
    std::vector<std::uint32_t> bucket(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!is_symbol(i)) continue;
        bucket[i] = bucket_of(at(p, all[i]));
        ++buckets.starts[bucket[i] + 1];
    }
    for (std::size_t b = 1; b < buckets.starts.size(); ++b) buckets.starts[b] += buckets.starts[b - 1];
    buckets.members.resize(buckets.starts.back());
    std::vector<std::uint32_t> fill(buckets.starts.begin(), buckets.starts.end() - 1);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!is_symbol(i)) continue;
        const map::Point there = at(p, all[i]);
        buckets.members[fill[bucket[i]]++] = {there.x, there.y, static_cast<std::uint32_t>(i), size_of(i)};
    }
    return buckets;
}

// Two symbols in one cell of the density layer lie closer than any two may
// when the cell's diagonal is shorter than the nearest crowding distance:
// both crowd, without a look at their neighbours. Most stations of a
// crowded map are told so. Per cell, whether it holds two symbols or more;
// none when the cells cannot tell.
std::vector<bool> SvgMapWriter::crowded_cells(const Plan& plan, const SymbolBuckets& buckets,
                                              double nearest) const {
    if (!(kDotCell * std::numbers::sqrt2 < nearest)) return {};
    const DotGrid& grid = *plan.grid;
    std::vector<bool> seen(grid.columns * grid.rows);
    std::vector<bool> crowded(seen.size());
    for (const SymbolBuckets::Member& m : buckets.members) {
        const std::optional<std::size_t> cell = cell_inside(grid, m.x, m.y);
        if (!cell) continue;
        if (seen[*cell]) crowded[*cell] = true;
        seen[*cell] = true;
    }
    return crowded;
}

std::optional<std::size_t> SvgMapWriter::cell_inside(const DotGrid& grid, double x, double y) {
    const double column = std::floor((x - grid.frame.left) / kDotCell);
    const double row = std::floor((y - grid.frame.top) / kDotCell);
    if (!(column >= 0 && row >= 0 && column < double(grid.columns) && row < double(grid.rows))) return std::nullopt;
    return static_cast<std::size_t>(row) * grid.columns + static_cast<std::size_t>(column);
}

// Whether the member j of bucket (row, column) crowds a symbol in its own
// bucket or the eight around.
bool SvgMapWriter::crowds_a_neighbour(const SymbolBuckets& buckets, std::size_t row, std::size_t column,
                                      std::uint32_t j, const double* limits) {
    const SymbolBuckets::Member& self = buckets.members[j];
    for (std::size_t r = row > 0 ? row - 1 : 0; r <= std::min(row + 1, buckets.rows - 1); ++r) {
        for (std::size_t c = column > 0 ? column - 1 : 0; c <= std::min(column + 1, buckets.columns - 1); ++c) {
            const std::size_t b = r * buckets.columns + c;
            for (std::uint32_t k = buckets.starts[b]; k < buckets.starts[b + 1]; ++k) {
                if (k == j) continue;
                const SymbolBuckets::Member& m = buckets.members[k];
                const double dx = m.x - self.x;
                const double dy = m.y - self.y;
                const double limit = limits[m.size];
                if (dx * dx + dy * dy < limit * limit) return true;
            }
        }
    }
    return false;
}

// Which stations keep their symbol: a station whose symbol would cover
// another station's symbol by more than half of the smaller one's area
// (a VOR and an NDB of one site counting as one symbol) is drawn as a dot
// of the density layer; every other keeps its symbol, so that the crowding
// is judged where it is. The steps: the symbols in buckets, the cells of
// the density layer that crowd by themselves, each symbol against its
// neighbours, then the dots' keys.
void SvgMapWriter::choose_symbols(Plan& plan) const {
    const Crowding crowding = crowding_of_symbols();
    const SymbolBuckets buckets = bucket_symbols(plan);
    const std::vector<bool> crowded_cell = crowded_cells(plan, buckets, crowding.nearest);
    plan.drawn.assign(stations_.stations().size(), Drawn::symbol);
    // Each crowds or not whatever the others do, so they go bucket by
    // bucket, their neighbours near in memory.
    for (std::size_t row = 0; row < buckets.rows; ++row) {
        for (std::size_t column = 0; column < buckets.columns; ++column) {
            const std::size_t own = row * buckets.columns + column;
            for (std::uint32_t j = buckets.starts[own]; j < buckets.starts[own + 1]; ++j) {
                const SymbolBuckets::Member& self = buckets.members[j];
                const std::optional<std::size_t> cell =
                    crowded_cell.empty() ? std::nullopt : cell_inside(*plan.grid, self.x, self.y);
                const bool crowded = (cell && crowded_cell[*cell]) ||
                                     crowds_a_neighbour(buckets, row, column, j, crowding.limit[self.size]);
                const std::uint32_t i = self.index;
                // A member's size tells whether it has a partner, so that
                // the stations' table of partners, read in the buckets'
                // order rather than its own, is read only for a shared site.
                const bool shared = self.size == 2;
                if (crowded) {
                    plan.drawn[i] = Drawn::dot;
                    if (shared) plan.drawn[partner_[i]] = Drawn::dot;
                } else if (shared) {
                    plan.drawn[partner_[i]] = Drawn::on_site;
                    ++plan.on_site;
                }
            }
        }
    }
    key_dots(plan);
}

// The dots: the cells of the stations drawn as dots, each station with its
// cell and kind in one sorted key (cell above bit 33, station and whether
// it is a VOR below), so that one walk gives every station its dot and each
// kind its cells.
void SvgMapWriter::key_dots(Plan& plan) const {
    const std::vector<StoredStation>& all = stations_.stations();
    const MapProjection& p = *plan.projection;
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (plan.drawn[i] != Drawn::dot) continue;
        keys.push_back(plan.grid->cell_of(at(p, all[i])) << 33 | std::uint64_t{i} << 1 | (all[i].vor ? 1u : 0u));
    }
    plan.dotted = keys.size();
    sort_by_cell(keys, plan.grid->columns * plan.grid->rows);
    plan.dot_of.assign(all.size(), kNone);
    std::uint32_t dots = 0;
    for (std::size_t k = 0; k < keys.size();) {
        const std::uint64_t cell = keys[k] >> 33;
        bool has_vor = false;
        bool has_ndb = false;
        for (; k < keys.size() && keys[k] >> 33 == cell; ++k) {
            plan.dot_of[static_cast<std::uint32_t>(keys[k] >> 1 & 0xFFFFFFFFu)] = dots;
            ((keys[k] & 1) != 0 ? has_vor : has_ndb) = true;
        }
        plan.dots.push_back(cell);
        if (has_vor) plan.vor_cells.push_back(cell);
        if (has_ndb) plan.ndb_cells.push_back(cell);
        ++dots;
    }
}

// Every symbol is known to the placer before the first label: the dots of
// the density layer, each station's symbol and its course line.
void SvgMapWriter::place_symbols(Plan& plan) const {
    const std::vector<StoredStation>& all = stations_.stations();
    const MapProjection& p = *plan.projection;
    for (const std::uint64_t cell : plan.dots) plan.placer->add_dot(cell % plan.grid->columns, cell / plan.grid->columns);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const StoredStation& s = all[i];
        if (plan.drawn[i] != Drawn::symbol) continue;
        const map::Point centre = at(p, s);
        const bool paired = partner_[i] != kNone;
        plan.placer->add_symbol(centre, paired ? kOnSiteReach : s.vor ? kVorReach : kNdbReach);
        if (!s.has_course()) continue;
        // The course line beyond the symbol, as the line it is.
        const map::Point end = course_end(s.course_deg);
        const double from = (paired ? kOnSiteReach : kVorReach) / kCourseLength;
        if (from >= 1) continue;
        plan.placer->add_line({centre.x + end.x * from, centre.y + end.y * from}, {centre.x + end.x, centre.y + end.y},
                              kCourseStroke);
    }
}

// Each station's label width, once for every sheet the run weighs (0: no
// label), and the narrowest of them.
void SvgMapWriter::measure_labels() {
    const std::vector<StoredStation>& all = stations_.stations();
    label_width_.assign(all.size(), 0.0);
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const StoredStation& s = all[i];
        text = label_text(stations_.ident(s), records::frequency_text(s.kind(), s.frequency()));
        if (text.empty()) continue;
        label_width_[i] = map::text_width(text, kLabelSize);
        narrowest_ = std::min(narrowest_, label_width_[i]);
    }
}

// Labels by priority: VORs, then NDBs, each in the order handed in. A
// station with its symbol is labelled about it (an NDB of a shared site
// about the shared symbol); in the density layer one label to a dot, at the
// dot. Obstacles only grow, so a label that found no room at a dot finds
// none later: each dot keeps the narrowest width that failed there, and a
// label as wide or wider is not tried again.
void SvgMapWriter::place_labels(Plan& plan) const {
    const std::vector<StoredStation>& all = stations_.stations();
    const MapProjection& p = *plan.projection;
    plan.label_of.assign(all.size(), kNone);
    // Per dot: labelled, or the narrowest width that found no room, held
    // as a float rounded up (a label as wide is sure to fail), the smaller
    // to look up in the order of the stations.
    constexpr float kLabelled = -1.0f;
    std::vector<float> failed(plan.dots.size(), std::numeric_limits<float>::infinity());
    const double height = label_height();
    // A crowded map's dots are mostly hemmed in by the dots around them
    // before the first label: those refuse even the narrowest label, so
    // every label, found for all dots at once from the placer's raster.
    const std::vector<std::uint64_t> refusing = plan.placer->dots_refusing(narrowest_, height);
    if (!refusing.empty()) {
        const std::size_t columns = plan.grid->columns;
        const std::size_t words = plan.placer->dot_words();
        for (std::size_t dot = 0; dot < plan.dots.size(); ++dot) {
            const std::size_t column = plan.dots[dot] % columns;
            const std::size_t row = plan.dots[dot] / columns;
            if (refusing[row * words + column / 64] >> (column % 64) & 1) failed[dot] = 0.0f;
        }
    }
    for (const bool vor : {true, false}) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const StoredStation& s = all[i];
            if (s.vor != vor) continue;
            const double width = label_width_[i];
            if (!(width > 0)) continue;
            const Drawn drawn = plan.drawn[i];
            map::Point anchor{0, 0};
            double reach = s.vor ? kVorReach : kNdbReach;
            std::size_t dot = 0;
            if (drawn == Drawn::dot) {
                dot = plan.dot_of[i];
                // Labelled (-1), or failed at this width or a narrower one.
                if (width >= failed[dot] || failed[dot] == kLabelled) continue;
                anchor = plan.grid->centre(plan.grid->cell_of(at(p, s)));
                reach = kDotReach;
            } else {
                anchor = at(p, drawn == Drawn::on_site ? all[partner_[i]] : s);
                if (partner_[i] != kNone) reach = kOnSiteReach;
            }
            const auto placed = plan.placer->place(anchor, reach, width, height);
            if (!placed) {
                if (drawn == Drawn::dot) {
                    float up = static_cast<float>(width);
                    if (static_cast<double>(up) < width) up = std::nextafter(up, std::numeric_limits<float>::infinity());
                    failed[dot] = up;
                }
                continue;
            }
            if (drawn == Drawn::dot) failed[dot] = kLabelled;
            plan.label_of[i] = static_cast<std::uint32_t>(plan.labels.size());
            plan.labels.push_back({*placed, anchor.x, anchor.y});
        }
    }
}

// When more than half the stations have no label: the smallest larger
// sheet, the way this one lies, on which more than half would have one, or
// else what the largest would label; the placer works each out. A sheet
// whose frame cannot hold that many boxes of the narrowest label apart from
// each other is passed over without: no two labels' boxes, grown by half
// the spacing, overlap, nor leave the frame grown by as much.
void SvgMapWriter::suggest_sheet() {
    const std::uint64_t stations = summary_.vors + summary_.ndbs;
    if (stations == 0 || 2 * summary_.labelled >= stations) return;
    const Orientation way = summary_.portrait ? Orientation::portrait : Orientation::landscape;
    const std::size_t largest = kPaperSizes.size() - 1;
    const double d = kLabelSpacing;
    const double box_area = (narrowest_ + d) * (label_height() + d);
    for (std::size_t size = static_cast<std::size_t>(options_.paper) + 1; size <= largest; ++size) {
        const auto paper = static_cast<Paper>(size);
        if (size < largest && std::isfinite(box_area)) {
            std::optional<MapProjection> projection;
            lay_out({paper, way}, projection);
            if (projection) {
                const double room = (projection->width() + d) * (projection->height() + d);
                if (2 * std::floor(room / box_area) <= static_cast<double>(stations)) continue;
            }
        }
        const std::uint64_t labelled = plan_sheet({paper, way}).labels.size();
        if (2 * labelled > stations || size == largest) {
            summary_.suggested = paper;
            summary_.suggested_labels = labelled;
            return;
        }
    }
}

// The stations over the land: the density layer's dots, then each station
// with its symbol (an NDB of a shared site with the VOR's, drawn under it),
// or, in the density layer, the labelled ones as a dot, each with its
// label.
void SvgMapWriter::draw_stations(const Plan& plan) {
    const std::vector<StoredStation>& all = stations_.stations();
    const MapProjection& p = *plan.projection;
    if (!plan.vor_cells.empty() || !plan.ndb_cells.empty())
        write_density(p, plan.vor_cells, plan.ndb_cells, plan.grid->columns);
    svg_.start("g", {{"id", "stations"}});
    svg_.newline();
    const auto label_for = [&](std::size_t i) {
        return plan.label_of[i] < plan.labels.size() ? &plan.labels[plan.label_of[i]] : nullptr;
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Label* label = label_for(i);
        switch (plan.drawn[i]) {
            case Drawn::dot:
                if (label) write_station(all[i], label->anchor_x, label->anchor_y, label, StationMark::dot);
                break;
            case Drawn::on_site: break;  // with its VOR
            case Drawn::symbol: {
                const map::Point centre = at(p, all[i]);
                if (partner_[i] != kNone) {
                    const std::uint32_t ndb = partner_[i];
                    write_station(all[ndb], centre.x, centre.y, label_for(ndb), StationMark::site_disc);
                }
                write_station(all[i], centre.x, centre.y, label, StationMark::symbol);
                break;
            }
        }
    }
    svg_.end("g");
    svg_.newline();
}

void SvgMapWriter::write_head(const Layout& layout) {
    const PaperSize& paper = paper_size(layout.paper);
    char width[16]{};
    char height[16]{};
    const double long_mm = paper.width_mm;
    const double short_mm = paper.height_mm;
    std::snprintf(width, sizeof width, "%dmm", static_cast<int>(layout.portrait ? short_mm : long_mm));
    std::snprintf(height, sizeof height, "%dmm", static_cast<int>(layout.portrait ? long_mm : short_mm));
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

namespace {

// Points closer than a step to the last one kept are dropped: they add
// nothing a printer shows.
template <class Line>
std::vector<map::Point> projected(const MapProjection& p, const Line& line) {
    std::vector<map::Point> kept;
    for (const land::LonLat& q : line) {
        const map::Point at{p.x(q.lon), p.y(q.lat)};
        if (!kept.empty() && std::fabs(at.x - kept.back().x) < kLandStep && std::fabs(at.y - kept.back().y) < kLandStep)
            continue;
        kept.push_back(at);
    }
    return kept;
}

}  // namespace

void SvgMapWriter::write_land(const MapProjection& p, bool fine) {
    const MapView& view = p.view();
    const std::vector<land::GeoRing> rings = land::clip_land(fine ? land::LandScale::fine_50m : land::LandScale::coarse_110m,
                                                           land::GeoBox{view.west, view.south, view.east, view.north});
    PathData d(1);
    for (const land::GeoRing& ring : rings) {
        // A ring left with fewer than three points is too small to print.
        const std::vector<map::Point> kept = projected(p, ring);
        if (kept.size() < 3) continue;
        d.move_to(kept[0].x, kept[0].y);
        for (std::size_t i = 1; i < kept.size(); ++i) d.line_to(kept[i].x, kept[i].y);
        d.close();
    }
    if (d.empty()) return;
    svg_.empty("path", {{"class", "land"}, {"fill-rule", "evenodd"}, {"d", d.view()}});
    svg_.newline();
}

// The borders between countries at the land's scale, one thin path.
void SvgMapWriter::write_borders(const MapProjection& p, bool fine) {
    const MapView& view = p.view();
    const std::vector<land::GeoLine> lines = land::clip_borders(
        fine ? land::LandScale::fine_50m : land::LandScale::coarse_110m, land::GeoBox{view.west, view.south, view.east, view.north});
    PathData d(1);
    for (const land::GeoLine& line : lines) {
        const std::vector<map::Point> kept = projected(p, line);
        if (kept.size() < 2) continue;
        d.move_to(kept[0].x, kept[0].y);
        for (std::size_t i = 1; i < kept.size(); ++i) d.line_to(kept[i].x, kept[i].y);
    }
    if (d.empty()) return;
    svg_.empty("path", {{"class", "border"}, {"d", d.view()}});
    svg_.newline();
}

void SvgMapWriter::write_graticule_lines(const MapProjection& p) {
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
}

void SvgMapWriter::write_graticule_labels(const MapProjection& p) {
    const MapView& view = p.view();
    const double left = p.left();
    const double bottom = p.top() + p.height();
    const GraticuleLines parallels = graticule_lines(view.south, view.north);
    const GraticuleLines meridians = graticule_lines(view.west, view.east);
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

// What a browser shows on hover: name and identifier, frequency (and
// course), elevation, and where the record lies in which file.
void SvgMapWriter::write_station_title(const StoredStation& s, std::string_view ident, std::string_view name,
                                       const records::FrequencyText& frequency) {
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
}

void SvgMapWriter::write_station(const StoredStation& s, double x, double y, const Label* label, StationMark mark) {
    const records::FrequencyText frequency = records::frequency_text(s.kind(), s.frequency());
    const std::string_view ident = stations_.ident(s);
    const std::string_view name = stations_.name(s);
    const std::string_view kind = s.vor ? (mark == StationMark::dot ? "vor dot" : "vor")
                                        : (mark == StationMark::dot ? "ndb dot" : mark == StationMark::site_disc ? "ndb site" : "ndb");
    svg_.start("g", {{"class", kind}, {"transform", Translate{x, y}}});
    write_station_title(s, ident, name, frequency);

    if (mark == StationMark::dot) {
        svg_.empty("circle", {{"r", kLabelledDotRadius}});
    } else if (mark == StationMark::site_disc) {
        svg_.empty("circle", {{"r", kOnSiteRadius}});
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
    const double x = plan_ && plan_->projection ? plan_->projection->left() : kMapLeft;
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

// Four lines under the map: the symbols drawn; what the map holds and how
// it is drawn; the labels (and the sheet that would label more); the
// sources, projection and sheet.
void SvgMapWriter::write_legend(const Plan& plan) {
    const Layout& layout = plan.layout;
    const double left = plan.projection ? plan.projection->left() : kMapLeft;
    const double bottom = layout.height - kMargin - layout.shift;
    const double symbols_y = bottom - 3 * kLegendLine - 4;
    svg_.start("g", {{"id", "legend"}});
    svg_.newline();
    double x = left + 6;
    enum class Item { vor, vor_course, ndb, on_site, dot };
    const auto item = [&](Item what, std::string_view label) {
        const bool vor = what != Item::ndb;
        svg_.start("g", {{"class", vor ? "vor" : "ndb"}, {"transform", Translate{x, symbols_y}}});
        switch (what) {
            case Item::dot:
                svg_.empty("circle", {{"r", kDotDiameter / 2 + 0.6}});
                svg_.empty("circle", {{"class", "ndb-dot"}, {"cx", 5}, {"r", kDotDiameter / 2 + 0.6}});
                break;
            case Item::on_site:
                svg_.empty("circle", {{"class", "site"}, {"r", kOnSiteRadius}});
                vor_symbol(svg_);
                break;
            case Item::ndb: ndb_symbol(svg_); break;
            case Item::vor:
            case Item::vor_course: vor_symbol(svg_); break;
        }
        if (what == Item::vor_course) svg_.empty("line", {{"x2", 9.9}, {"y2", -9.9}});
        svg_.end("g");
        svg_.newline();
        const double gap = what == Item::on_site || what == Item::dot ? 13 : 10;
        svg_.text_element("text", {{"x", x + gap}, {"y", symbols_y + 3.5}}, label);
        svg_.newline();
        x += gap + map::text_width(label, kLegendSize) + 22;
    };
    item(Item::vor, "VOR");
    item(Item::vor_course, "VOR with course");
    item(Item::ndb, "NDB");
    if (summary_.on_site > 0) item(Item::on_site, "VOR and NDB on one site");
    if (summary_.dotted > 0) item(Item::dot, "where symbols would pile up");

    // What the map holds and how it is drawn.
    const std::uint64_t stations = summary_.vors + summary_.ndbs;
    std::string holds = count_of(summary_.vors, "VOR", "VORs") + " and " + count_of(summary_.ndbs, "NDB", "NDBs");
    if (stations == 0) {
        holds += ".";
    } else {
        if (summary_.dotted > 0) {
            holds += "; " + grouped(summary_.dotted) + " as dots where symbols would pile up (one dot within 0.4 mm)";
        }
        holds += "; " + grouped(summary_.labelled) + " labelled, " + grouped(stations - summary_.labelled) +
                 " without room for a label.";
    }
    svg_.text_element("text", {{"x", left}, {"y", bottom - 2 * kLegendLine}}, holds);
    svg_.newline();
    std::string labels = "Labels: identifier and frequency (VOR MHz, NDB kHz); a title on hover.";
    if (summary_.suggested) {
        labels += ' ';
        labels += paper_size(*summary_.suggested).name;
        labels += " would label ";
        labels += grouped(summary_.suggested_labels);
        labels += " of ";
        labels += grouped(stations);
        labels += '.';
    }
    svg_.text_element("text", {{"x", left}, {"y", bottom - kLegendLine}}, labels);
    svg_.newline();
    std::string credit = "Land and borders: Natural Earth (public domain), ";
    credit += plan.fine_land ? "1:50m" : "1:110m";
    credit += ". Equirectangular projection; sheet ";
    credit += paper_size(layout.paper).name;
    credit += layout.portrait ? " portrait." : " landscape.";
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
