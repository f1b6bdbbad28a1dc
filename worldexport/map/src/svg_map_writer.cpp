#include "map/svg_map_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <utility>

#include "numbers/decimal_text.hpp"
#include "map/graticule.hpp"
#include "numbers/number_text.hpp"
#include "records/radio_frequency.hpp"
#include "encoding/xml_text.hpp"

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
constexpr std::string_view kHexagon = R"(<path d="M-5.5,0L-2.75,-4.76L2.75,-4.76L5.5,0L2.75,4.76L-2.75,4.76Z"/>)";
constexpr std::string_view kCentreDot = R"(<circle r="1.5"/>)";
constexpr std::string_view kNdbCircle = R"(<circle r="4.5"/>)";
constexpr double kCourseLength = 14;

constexpr std::string_view kStyle =
    "<style type=\"text/css\">\n"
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
    "#note{font-size:13px;fill:#555555}\n"
    "</style>\n";

void put(print::Output& out, std::string_view s) { out.write(s.data(), s.size()); }

// A position or a length, to a hundredth of a unit: far finer than any
// screen or printer shows.
void put_number(print::Output& out, double v) { write_decimal(out, v, 2); }

void put_count(print::Output& out, std::uint64_t n, std::string_view one, std::string_view many) {
    write_number(out, n);
    put(out, " ");
    put(out, n == 1 ? one : many);
}

void put_text_at(print::Output& out, double x, double y, std::string_view attributes, std::string_view text) {
    put(out, "<text x=\"");
    put_number(out, x);
    put(out, "\" y=\"");
    put_number(out, y);
    put(out, "\"");
    put(out, attributes);
    put(out, ">");
    put(out, text);
    put(out, "</text>\n");
}

void put_line(print::Output& out, double x1, double y1, double x2, double y2) {
    put(out, "<line x1=\"");
    put_number(out, x1);
    put(out, "\" y1=\"");
    put_number(out, y1);
    put(out, "\" x2=\"");
    put_number(out, x2);
    put(out, "\" y2=\"");
    put_number(out, y2);
    put(out, "\"/>\n");
}

// Every how many lines a graticule label fits.
int label_every(const GraticuleLines& lines, double units_per_degree) {
    const double spacing = lines.step / 60.0 * units_per_degree;
    if (!(spacing > 0)) return lines.count + 1;
    return std::max(1, static_cast<int>(std::ceil(kLabelSpacing / spacing)));
}

}  // namespace

SvgMapWriter::SvgMapWriter(print::Output& out, std::vector<std::string> paths)
    : out_(out), paths_(std::move(paths)) {}

void SvgMapWriter::measure(const ExportRecord& record) {
    if (record.kind != RecordKind::vor && record.kind != RecordKind::ndb) return;
    if (const auto p = placeable_position(record)) bounds_.add(*p);
}

void SvgMapWriter::begin() {
    if (bounds_.empty()) {
        width_ = kMinimumPageWidth;
        height_ = kEmptyPageHeight;
    } else {
        projection_.emplace(view_of(bounds_), kLeft, kTop, kMapWidth, kMapHeight);
        width_ = std::max(kMinimumPageWidth, kLeft + projection_->width() + kRight);
        height_ = kTop + projection_->height() + kBottom;
    }
    put(out_, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    put_number(out_, width_);
    put(out_, "\" height=\"");
    put_number(out_, height_);
    put(out_, "\" viewBox=\"0 0 ");
    put_number(out_, width_);
    put(out_, " ");
    put_number(out_, height_);
    put(out_, "\">\n<title>Navaids of ");
    write_paths();
    put(out_, "</title>\n");
    put(out_, kStyle);
    put(out_, "<rect class=\"page\" width=\"100%\" height=\"100%\"/>\n");
    if (projection_) write_frame_and_graticule();
    put(out_, "<g id=\"stations\">\n");
}

void SvgMapWriter::write_frame_and_graticule() {
    const MapProjection& p = *projection_;
    const MapView& view = p.view();
    const double left = p.left();
    const double top = p.top();
    const double right = left + p.width();
    const double bottom = top + p.height();

    put(out_, "<rect id=\"frame\" x=\"");
    put_number(out_, left);
    put(out_, "\" y=\"");
    put_number(out_, top);
    put(out_, "\" width=\"");
    put_number(out_, p.width());
    put(out_, "\" height=\"");
    put_number(out_, p.height());
    put(out_, "\"/>\n");

    const GraticuleLines parallels = graticule_lines(view.south, view.north);
    const GraticuleLines meridians = graticule_lines(view.west, view.east);
    put(out_, "<g id=\"graticule\">\n");
    for (int i = 0; i < parallels.count; ++i) {
        const double y = p.y((parallels.first + i * parallels.step) / 60.0);
        put_line(out_, left, y, right, y);
    }
    for (int i = 0; i < meridians.count; ++i) {
        const double x = p.x((meridians.first + i * meridians.step) / 60.0);
        put_line(out_, x, top, x, bottom);
    }
    put(out_, "</g>\n<g id=\"graticule-labels\">\n");
    const int every_parallel = label_every(parallels, p.height() / (view.north - view.south));
    for (int i = 0; i < parallels.count; ++i) {
        const int minutes = parallels.first + i * parallels.step;
        if ((minutes / parallels.step) % every_parallel != 0) continue;
        put_text_at(out_, left - 6, p.y(minutes / 60.0) + 3, " text-anchor=\"end\"", latitude_label(minutes));
    }
    const int every_meridian = label_every(meridians, p.width() / (view.east - view.west));
    for (int i = 0; i < meridians.count; ++i) {
        const int minutes = meridians.first + i * meridians.step;
        if ((minutes / meridians.step) % every_meridian != 0) continue;
        put_text_at(out_, p.x(minutes / 60.0), bottom + 14, " text-anchor=\"middle\"", longitude_label(minutes));
    }
    put(out_, "</g>\n");
}

void SvgMapWriter::record(const ExportRecord& record) {
    const bool vor = record.kind == RecordKind::vor;
    if (!vor && record.kind != RecordKind::ndb) return;
    const auto position = placeable_position(record);
    if (!position) {
        ++left_off_;
        return;
    }
    // Without a first pass there is no view to place a station in.
    if (!projection_) return;
    ++(vor ? vors_ : ndbs_);

    const FrequencyText frequency = frequency_text(record.kind, record.frequency_khz);
    const bool course = vor && record.course_deg && std::isfinite(*record.course_deg);

    put(out_, vor ? "<g class=\"vor\" transform=\"translate(" : "<g class=\"ndb\" transform=\"translate(");
    put_number(out_, projection_->x(position->longitude));
    put(out_, ",");
    put_number(out_, projection_->y(position->latitude));
    put(out_, ")\"><title>");
    // What a browser shows on hover: name and identifier, frequency (and
    // course), elevation, and where the record lies in which file.
    write_xml_cp437(out_, record.name);
    if (!record.ident.empty()) {
        put(out_, record.name.empty() ? "" : " ");
        put(out_, "(");
        write_xml_cp437(out_, record.ident);
        put(out_, ")");
    }
    put(out_, vor ? "\nVOR " : "\nNDB ");
    if (frequency.size > 0) {
        put(out_, frequency.view());
        put(out_, " ");
        put(out_, frequency.unit);
    } else {
        put(out_, "frequency unknown");
    }
    if (course) {
        put(out_, ", course ");
        write_decimal(out_, *record.course_deg, 1);
        put(out_, "\xC2\xB0");
    }
    if (record.elevation_ft) {
        put(out_, "\nelevation ");
        write_number(out_, *record.elevation_ft);
        put(out_, " ft");
    }
    put(out_, "\n");
    write_xml_utf8(out_, record.file);
    put(out_, ", offset ");
    write_number(out_, record.offset);
    put(out_, "</title>");

    put(out_, vor ? kHexagon : kNdbCircle);
    if (vor) put(out_, kCentreDot);
    if (course) {
        // Courses turn clockwise from north; on the page y grows downwards.
        const double radians = *record.course_deg * (std::numbers::pi / 180.0);
        put(out_, "<line x2=\"");
        put_number(out_, kCourseLength * std::sin(radians));
        put(out_, "\" y2=\"");
        put_number(out_, -kCourseLength * std::cos(radians));
        put(out_, "\"/>");
    }
    put(out_, "<text x=\"8\" y=\"3.5\">");
    write_xml_cp437(out_, record.ident);
    if (frequency.size > 0) {
        put(out_, record.ident.empty() ? "" : " ");
        put(out_, frequency.view());
    }
    put(out_, "</text></g>\n");
}

void SvgMapWriter::end() {
    put(out_, "</g>\n");
    write_title();
    if (vors_ + ndbs_ == 0) {
        put(out_, "<text id=\"note\" x=\"");
        put_number(out_, width_ / 2);
        put(out_, "\" y=\"");
        put_number(out_, projection_ ? kTop + projection_->height() / 2 : height_ / 2 + 8);
        put(out_, "\" text-anchor=\"middle\">No VOR or NDB station to show</text>\n");
    }
    if (projection_) write_legend();
    put(out_, "</svg>\n");
}

void SvgMapWriter::write_paths() {
    // A long batch would make a title no page can hold: the first few paths
    // name it, the rest are counted.
    constexpr std::size_t kNamed = 3;
    for (std::size_t i = 0; i < paths_.size() && i < kNamed; ++i) {
        if (i > 0) put(out_, i + 1 == paths_.size() ? " and " : ", ");
        write_xml_utf8(out_, paths_[i]);
    }
    if (paths_.size() > kNamed) {
        put(out_, " and ");
        put_count(out_, paths_.size() - kNamed, "more file", "more files");
    }
}

void SvgMapWriter::write_title() {
    put(out_, "<text id=\"title\" x=\"");
    put_number(out_, kLeft);
    put(out_, "\" y=\"28\">");
    write_paths();
    put(out_, ": ");
    put_count(out_, vors_, "VOR", "VORs");
    put(out_, ", ");
    put_count(out_, ndbs_, "NDB", "NDBs");
    if (left_off_ > 0) {
        put(out_, "; ");
        put_count(out_, left_off_, "station", "stations");
        put(out_, " left off (no position on the globe)");
    }
    put(out_, "</text>\n");
}

void SvgMapWriter::write_legend() {
    const double y = height_ - 22;
    put(out_, "<g id=\"legend\">\n");
    // One sample symbol of each kind, labelled.
    const auto item = [&](double x, std::string_view kind, std::string_view symbol, std::string_view label) {
        put(out_, "<g class=\"");
        put(out_, kind);
        put(out_, "\" transform=\"translate(");
        put_number(out_, x);
        put(out_, ",");
        put_number(out_, y);
        put(out_, ")\">");
        put(out_, symbol);
        put(out_, "</g>\n");
        put_text_at(out_, x + 10, y + 3.5, "", label);
    };
    const std::string vor_symbol = std::string(kHexagon) + std::string(kCentreDot);
    item(kLeft + 6, "vor", vor_symbol, "VOR");
    item(kLeft + 66, "vor", vor_symbol + R"(<line x2="9.9" y2="-9.9"/>)", "VOR with course (line points along it)");
    item(kLeft + 296, "ndb", kNdbCircle, "NDB");
    put_text_at(out_, kLeft + 356, y + 3.5, "", "Labels: identifier and frequency (VOR MHz, NDB kHz)");
    put(out_, "</g>\n");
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
