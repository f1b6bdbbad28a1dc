#include "map/label_placer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace worldexport::map {

namespace {

// Shapes closer than this count as touching, so that a diagonal label whose
// corner was put exactly on a circle is not refused for a rounding error.
constexpr double kTouching = 1e-9;
// Above this many buckets the constructor widens the cell.
constexpr double kMostBuckets = 4.0 * 1024 * 1024;
// The raster's squares: at most this many, 8 MB of bits.
constexpr double kMostSquares = 64.0 * 1024 * 1024;
// The cosine of 45 degrees: how far a point on a unit circle's diagonal lies from the centre along
// each axis, and so also half the side of the square inside that circle.
constexpr double kHalfSqrt2 = 0.70710678118654752440;

}  // namespace

// Anchors the text at the side of its box that faces the symbol, so that a font of another width
// grows or shrinks it on the far side and the gap to the symbol stays.
TextAnchor text_anchor(LabelPosition position) {
    switch (position) {
        case LabelPosition::upper_right:
        case LabelPosition::right:
        case LabelPosition::lower_right: return TextAnchor::start;
        case LabelPosition::upper_left:
        case LabelPosition::left:
        case LabelPosition::lower_left: return TextAnchor::end;
        case LabelPosition::above:
        case LabelPosition::below: break;
    }
    return TextAnchor::middle;
}

// The y axis points down, so a label above subtracts its height. With a at (100, 100), r 4.5, gap
// 1 and a label of 30 by 10, right gives x from 105.5 to 135.5 and y from 95 to 105. The diagonal
// positions put the box's nearest corner on the circle of radius r + gap, here about 3.89 from the
// centre along each axis.
Box label_box(LabelPosition position, Point a, double r, double w, double h, double gap) {
    const double side = r + gap;
    const double diagonal = (r + gap) * kHalfSqrt2;
    switch (position) {
        case LabelPosition::upper_right: return {a.x + diagonal, a.y - diagonal - h, a.x + diagonal + w, a.y - diagonal};
        case LabelPosition::right: return {a.x + side, a.y - h / 2, a.x + side + w, a.y + h / 2};
        case LabelPosition::lower_right: return {a.x + diagonal, a.y + diagonal, a.x + diagonal + w, a.y + diagonal + h};
        case LabelPosition::upper_left: return {a.x - diagonal - w, a.y - diagonal - h, a.x - diagonal, a.y - diagonal};
        case LabelPosition::left: return {a.x - side - w, a.y - h / 2, a.x - side, a.y + h / 2};
        case LabelPosition::lower_left: return {a.x - diagonal - w, a.y + diagonal, a.x - diagonal, a.y + diagonal + h};
        case LabelPosition::above: return {a.x - w / 2, a.y - side - h, a.x + w / 2, a.y - side};
        case LabelPosition::below: break;
    }
    return {a.x - w / 2, a.y + side, a.x + w / 2, a.y + side + h};
}

// Boxes that merely share an edge do not overlap: 0 to 10 and 10 to 20 are clear of each other, as
// they must run into each other by more than the touching distance on both axes.
bool boxes_overlap(const Box& a, const Box& b) {
    return a.left < b.right - kTouching && b.left < a.right - kTouching && a.top < b.bottom - kTouching &&
           b.top < a.bottom - kTouching;
}

// Measures from the centre to the nearest point of the box; on an axis where the centre lies
// within the box's range that distance is 0, so a centre inside the box gives 0 on both.
bool box_overlaps_circle(const Box& box, Point c, double radius) {
    const double reach = radius - kTouching;
    // A negative reach would turn positive when squared below, so a radius of zero has to leave
    // here; a radius that is not a number leaves here too.
    if (!(reach > 0)) return false;
    const double dx = std::max({box.left - c.x, 0.0, c.x - box.right});
    const double dy = std::max({box.top - c.y, 0.0, c.y - box.bottom});
    return dx * dx + dy * dy < reach * reach;
}

// The last two comparisons refuse a box turned inside out. A coordinate that is not a number fails
// its comparison, so such a box is never inside.
bool box_inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left - kTouching && inner.right <= outer.right + kTouching &&
           inner.top >= outer.top - kTouching && inner.bottom <= outer.bottom + kTouching && inner.left <= inner.right &&
           inner.top <= inner.bottom;
}

// Cuts the segment's parameter range, 0 at a to 1 at b, by each edge in turn; what remains lies in
// the grown box. For a box from 0 to 10 both ways, a half width of 1 and a line from (-5, 5) to
// (15, 5), the left edge raises t0 to about 0.2 and the right one lowers t1 to about 0.8, so they
// meet.
bool box_meets_line(const Box& box, Point a, Point b, double half_width) {
    // The segment against the box grown by the stroke's half width, shrunk
    // by the touching distance (Liang-Barsky): a square end and corner for
    // the round ones, a hair wider than the stroke at the box's corners.
    const double grow = half_width - kTouching;
    const double left = box.left - grow, top = box.top - grow, right = box.right + grow, bottom = box.bottom + grow;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide for, and the line is either on the
        // inner side all along or never. A segment of no length takes this branch four times and
        // is tested as a point.
        if (p[i] == 0) {
            if (!(q[i] > 0)) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment comes in across this edge, a positive one that it goes
        // out.
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        // Strict, so that a segment reaching the grown box in a single point does not meet it.
        if (!(t0 < t1)) return false;
    }
    return true;
}

// Sizes the bucket grid, then the raster. A frame that is inverted or not finite counts as having
// no extent, and a cell or raster size that is unusable gets a default, so both grids have at
// least one column and one row.
LabelPlacer::LabelPlacer(Box frame, double cell, double gap, double label_spacing, double raster)
    : frame_(frame), gap_(gap), label_spacing_(std::isfinite(label_spacing) ? std::max(label_spacing, 0.0) : 0.0) {
    const double width = std::isfinite(frame.right - frame.left) ? std::max(frame.right - frame.left, 0.0) : 0.0;
    const double height = std::isfinite(frame.bottom - frame.top) ? std::max(frame.bottom - frame.top, 0.0) : 0.0;
    cell_ = std::isfinite(cell) && cell > 0 ? cell : std::max({width, height, 1.0});
    // The root is the cell size at which the frame's area alone fills the limit; the 1 added
    // leaves room for the partial cells at the edges. A frame of 10000 by 10000 with cells of 1
    // goes to cells of about 5.88, or 1700 columns.
    if ((width / cell_ + 1) * (height / cell_ + 1) > kMostBuckets) cell_ = std::sqrt(width * height / kMostBuckets) + 1;
    // The extra column and row take the points on the frame's right and bottom edges.
    columns_ = static_cast<std::size_t>(width / cell_) + 1;
    rows_ = static_cast<std::size_t>(height / cell_) + 1;
    buckets_.resize(columns_ * rows_);
    raster_ = std::isfinite(raster) && raster > 0 ? raster : cell_ / 8;
    if ((width / raster_ + 1) * (height / raster_ + 1) > kMostSquares) raster_ = std::sqrt(width * height / kMostSquares) + 1;
    // Multiplied by rather than divided: a box's edge lies a touching
    // distance off a square's edge, far more than the rounding apart.
    per_square_ = 1.0 / raster_;
    raster_columns_ = static_cast<std::size_t>(width / raster_) + 1;
    raster_rows_ = static_cast<std::size_t>(height / raster_) + 1;
    // Each row starts on a word of its own, so 65 columns take two words.
    raster_words_ = (raster_columns_ + 63) / 64;
    marked_.assign(raster_words_ * raster_rows_, 0);
}

// Rounds inwards: a square only partly covered stays unmarked and is left to the exact tests. With
// squares of 1 and the frame at 0, a box from 0.5 to 3.5 marks columns 1 and 2.
void LabelPlacer::mark_inside(const Box& b) {
    // The squares wholly inside the box, kept off its edge by the touching
    // distance, so that a marked square is one a label cannot even touch
    // without overlapping the shape.
    const double first_column = std::ceil((b.left + kTouching - frame_.left) * per_square_);
    const double end_column = std::floor((b.right - kTouching - frame_.left) * per_square_);
    const double first_row = std::ceil((b.top + kTouching - frame_.top) * per_square_);
    const double end_row = std::floor((b.bottom - kTouching - frame_.top) * per_square_);
    // Written as a negation so that a value that is not a number leaves here too, before the
    // conversions to integers, which are undefined for it.
    if (!(first_column < end_column && first_row < end_row)) return;
    const double columns = static_cast<double>(raster_columns_);
    const double rows = static_cast<double>(raster_rows_);
    // Clamped while still a double, as a shape may stick out of the frame and a negative value
    // cannot be converted to std::size_t.
    const auto c0 = static_cast<std::size_t>(std::clamp(first_column, 0.0, columns));
    const auto c1 = static_cast<std::size_t>(std::clamp(end_column, 0.0, columns));
    const auto r0 = static_cast<std::size_t>(std::clamp(first_row, 0.0, rows));
    const auto r1 = static_cast<std::size_t>(std::clamp(end_row, 0.0, rows));
    for (std::size_t r = r0; r < r1; ++r)
        for (std::size_t c = c0; c < c1; ++c) marked_[r * raster_words_ + c / 64] |= std::uint64_t{1} << (c % 64);
}

// Rounds outwards, unlike mark_inside, to look at every square the box enters. True settles that
// the box is taken; false only means the raster cannot tell, and is_free goes on to the shapes.
bool LabelPlacer::meets_marked(const Box& b) const {
    // The squares whose inside meets the box's inside.
    const double first_column = std::floor((b.left + kTouching - frame_.left) * per_square_);
    const double end_column = std::ceil((b.right - kTouching - frame_.left) * per_square_);
    const double first_row = std::floor((b.top + kTouching - frame_.top) * per_square_);
    const double end_row = std::ceil((b.bottom - kTouching - frame_.top) * per_square_);
    if (!(first_column < end_column && first_row < end_row)) return false;
    const double columns = static_cast<double>(raster_columns_);
    const double rows = static_cast<double>(raster_rows_);
    const auto c0 = static_cast<std::size_t>(std::clamp(first_column, 0.0, columns));
    const auto c1 = static_cast<std::size_t>(std::clamp(end_column, 0.0, columns));
    const auto r0 = static_cast<std::size_t>(std::clamp(first_row, 0.0, rows));
    const auto r1 = static_cast<std::size_t>(std::clamp(end_row, 0.0, rows));
    // Nothing is left of a box beyond the raster; without this, c1 - 1 would wrap round when c1 is
    // 0.
    if (c0 >= c1 || r0 >= r1) return false;
    const std::size_t w0 = c0 / 64;
    const std::size_t w1 = (c1 - 1) / 64;
    // The masks keep the columns from c0 up in the first word and those below c1 in the last. For
    // c0 = 5 and c1 = 70 that is bits 5 to 63 of word 0 and bits 0 to 5 of word 1.
    const std::uint64_t first_mask = ~std::uint64_t{0} << (c0 % 64);
    const std::uint64_t last_mask = ~std::uint64_t{0} >> (63 - (c1 - 1) % 64);
    for (std::size_t r = r0; r < r1; ++r) {
        const std::uint64_t* row = marked_.data() + r * raster_words_;
        for (std::size_t w = w0; w <= w1; ++w) {
            std::uint64_t mask = ~std::uint64_t{0};
            // Both masks apply when the range begins and ends in the same word.
            if (w == w0) mask &= first_mask;
            if (w == w1) mask &= last_mask;
            if (row[w] & mask) return true;
        }
    }
    return false;
}

// Points outside the frame fall into the border columns. insert and is_free share this mapping,
// which keeps order, so a shape and a candidate that overlap have a bucket in common.
std::size_t LabelPlacer::column_of(double x) const {
    const double column = std::clamp((x - frame_.left) / cell_, 0.0, static_cast<double>(columns_ - 1));
    return static_cast<std::size_t>(column);
}

std::size_t LabelPlacer::row_of(double y) const {
    const double row = std::clamp((y - frame_.top) / cell_, 0.0, static_cast<double>(rows_ - 1));
    return static_cast<std::size_t>(row);
}

// Enters the shape's index in each bucket its bounds reach, so a lookup may meet one shape several
// times; that costs time but changes no answer.
void LabelPlacer::insert(const Shape& shape) {
    const Box& b = shape.bounds;
    // A shape wholly outside the frame (or with a coordinate that is not a
    // number) can meet no label, which lies inside it.
    if (!(b.left <= frame_.right && b.right >= frame_.left && b.top <= frame_.bottom && b.bottom >= frame_.top))
        return;
    const auto index = static_cast<std::uint32_t>(shapes_.size());
    shapes_.push_back(shape);
    const std::size_t last_column = column_of(b.right);
    const std::size_t last_row = row_of(b.bottom);
    for (std::size_t row = row_of(b.top); row <= last_row; ++row)
        for (std::size_t column = column_of(b.left); column <= last_column; ++column)
            buckets_[row * columns_ + column].push_back(index);
}

// The raster gets only the inscribed square, made a hair smaller to stay within the circle despite
// rounding; the rest of the disc is left to the exact circle test. For a tiny radius the square
// turns inside out and mark_inside drops it.
void LabelPlacer::add_symbol(Point centre, double radius) {
    // The square inside the circle.
    const double half = radius * kHalfSqrt2 - 1e-6;
    mark_inside({centre.x - half, centre.y - half, centre.x + half, centre.y + half});
    insert({{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}, centre, {0, 0}, radius,
            Kind::circle});
}

// A box is tested by its bounds alone, so the other fields stay zero.
void LabelPlacer::add_obstacle(Box box) {
    mark_inside(box);
    insert({box, {0, 0}, {0, 0}, 0, Kind::box});
}

// The shape's centre and end hold the two ends of the line and its radius the half width, as
// is_free reads them back. Nothing is marked in the raster, so lines are found only through the
// buckets.
void LabelPlacer::add_line(Point a, Point b, double half_width) {
    insert({{std::min(a.x, b.x) - half_width, std::min(a.y, b.y) - half_width, std::max(a.x, b.x) + half_width,
             std::max(a.y, b.y) + half_width},
            a, b, half_width, Kind::line});
}

// Arguments that cannot be used leave the present grid as it was. A valid call clears the dots,
// but not what earlier dots marked in the raster.
void LabelPlacer::set_dot_grid(double cell, double radius) {
    if (!(cell > 0 && std::isfinite(cell) && radius >= 0)) return;
    const double width = std::max(frame_.right - frame_.left, 0.0);
    const double height = std::max(frame_.bottom - frame_.top, 0.0);
    dot_cell_ = cell;
    dot_radius_ = radius;
    dot_columns_ = static_cast<std::size_t>(std::ceil(width / cell)) + 1;
    dot_rows_ = static_cast<std::size_t>(std::ceil(height / cell)) + 1;
    dot_words_ = (dot_columns_ + 63) / 64;
    dots_.assign(dot_words_ * dot_rows_, 0);
}

// A dot sits at the middle of its cell: with cells of 2, column 3 is centred 7 from the frame's
// left edge. It costs one bit instead of a shape in the buckets, and a dot outside the grid is
// ignored.
void LabelPlacer::add_dot(std::size_t column, std::size_t row) {
    if (column >= dot_columns_ || row >= dot_rows_) return;
    dots_[row * dot_words_ + column / 64] |= std::uint64_t{1} << (column % 64);
    const Point centre{frame_.left + (static_cast<double>(column) + 0.5) * dot_cell_,
                       frame_.top + (static_cast<double>(row) + 0.5) * dot_cell_};
    const double half = dot_radius_ * kHalfSqrt2 - 1e-6;
    mark_inside({centre.x - half, centre.y - half, centre.x + half, centre.y + half});
}

// The dots whose circle could reach the box, each tested as a circle.
bool LabelPlacer::meets_dot(const Box& b) const {
    if (dots_.empty()) return false;
    const double per_cell = 1.0 / dot_cell_;
    const double reach = dot_radius_;
    const double columns = static_cast<double>(dot_columns_ - 1);
    const double rows = static_cast<double>(dot_rows_ - 1);
    // A circle that reaches the box has its centre within reach of it, so the cells under the box
    // grown by that much hold every candidate. Both ends of the range are included, hence the
    // clamp to the last column and row.
    const auto c0 = static_cast<std::size_t>(std::clamp(std::floor((b.left - reach - frame_.left) * per_cell), 0.0, columns));
    const auto c1 = static_cast<std::size_t>(std::clamp(std::floor((b.right + reach - frame_.left) * per_cell), 0.0, columns));
    const auto r0 = static_cast<std::size_t>(std::clamp(std::floor((b.top - reach - frame_.top) * per_cell), 0.0, rows));
    const auto r1 = static_cast<std::size_t>(std::clamp(std::floor((b.bottom + reach - frame_.top) * per_cell), 0.0, rows));
    for (std::size_t r = r0; r <= r1; ++r) {
        const std::uint64_t* row = dots_.data() + r * dot_words_;
        for (std::size_t w = c0 / 64; w <= c1 / 64; ++w) {
            std::uint64_t bits = row[w];
            if (w == c0 / 64) bits &= ~std::uint64_t{0} << (c0 % 64);
            if (w == c1 / 64) bits &= ~std::uint64_t{0} >> (63 - c1 % 64);
            // Visits the set bits only, lowest first: each turn takes the position of the lowest
            // one and clears it, so 10100 in binary gives 2, then 4.
            while (bits != 0) {
                const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
                bits &= bits - 1;
                const Point centre{frame_.left + (static_cast<double>(w * 64 + bit) + 0.5) * dot_cell_,
                                   frame_.top + (static_cast<double>(r) + 0.5) * dot_cell_};
                if (box_overlaps_circle(b, centre, reach)) return true;
            }
        }
    }
    return false;
}

namespace {

// Rows of a raster as bit sets, bit c of a row standing for column c: the
// row whose bit c is bit c + shift of source (zeros shifted in).
void shift_row(const std::uint64_t* source, std::uint64_t* result, std::size_t words, std::ptrdiff_t shift) {
    const auto count = static_cast<std::ptrdiff_t>(words);
    const std::ptrdiff_t whole = shift >= 0 ? shift / 64 : -((-shift + 63) / 64);
    const auto part = static_cast<unsigned>(shift - whole * 64);
    const auto word = [&](std::ptrdiff_t w) { return w >= 0 && w < count ? source[w] : std::uint64_t{0}; };
    for (std::ptrdiff_t w = 0; w < count; ++w) {
        const std::uint64_t low = word(w + whole);
        result[w] = part == 0 ? low : low >> part | word(w + whole + 1) << (64 - part);
    }
}

// The row whose bit c is set when any of source's bits c + first to
// c + end - 1 is: runs doubled up to the window's length, then moved to
// its start.
void or_window(const std::uint64_t* source, std::uint64_t* result, std::uint64_t* scratch, std::size_t words,
               std::ptrdiff_t first, std::ptrdiff_t end) {
    std::copy(source, source + words, result);
    std::ptrdiff_t run = 1;
    const auto widen = [&](std::ptrdiff_t by) {
        shift_row(result, scratch, words, by);
        for (std::size_t w = 0; w < words; ++w) result[w] |= scratch[w];
    };
    for (; 2 * run <= end - first; run *= 2) widen(run);
    if (run < end - first) widen(end - first - run);
    shift_row(result, scratch, words, first);
    std::copy(scratch, scratch + words, result);
}

}  // namespace

std::vector<std::uint64_t> LabelPlacer::dots_refusing(double width, double height) const {
    if (dots_.empty()) return {};
    std::vector<std::uint64_t> refusing(dots_.size(), 0);
    // The dots' cells must be the raster's squares, and the frame near
    // enough to the origin that a box's place in its square is the same
    // for every dot to far better than the margin below.
    if (raster_ != dot_cell_ || !(std::fabs(frame_.left) < 1e9 && std::fabs(frame_.top) < 1e9) ||
        !(width >= 0 && height >= 0 && std::isfinite(width + height)))
        return refusing;
    // Per position, the squares that meets_marked looks at for the box
    // about a dot, counted from the dot's own square; its edges each moved
    // in by a millionth of a square, so that a square counted here is one
    // it would look at whatever the rounding of the dot's coordinates. A
    // wider label's box holds the narrower one's, so its squares too.
    constexpr double kMargin = 1e-6;
    const std::size_t words = raster_words_;
    const std::size_t rows = raster_rows_;
    std::vector<std::uint64_t> all_refuse(words * rows, ~std::uint64_t{0});
    std::vector<std::uint64_t> across(words * rows);
    std::vector<std::uint64_t> scratch(words);
    for (const LabelPosition position : kLabelPositionsInOrder) {
        const Box b = label_box(position, {0, 0}, dot_radius_, width, height, gap_);
        const auto first_column = static_cast<std::ptrdiff_t>(std::floor(0.5 + (b.left + kTouching) * per_square_ + kMargin));
        const auto end_column = static_cast<std::ptrdiff_t>(std::ceil(0.5 + (b.right - kTouching) * per_square_ - kMargin));
        const auto first_row = static_cast<std::ptrdiff_t>(std::floor(0.5 + (b.top + kTouching) * per_square_ + kMargin));
        const auto end_row = static_cast<std::ptrdiff_t>(std::ceil(0.5 + (b.bottom - kTouching) * per_square_ - kMargin));
        if (first_column >= end_column || first_row >= end_row) return refusing;
        for (std::size_t r = 0; r < rows; ++r)
            or_window(marked_.data() + r * words, across.data() + r * words, scratch.data(), words, first_column,
                      end_column);
        for (std::size_t r = 0; r < rows; ++r) {
            std::uint64_t* out = all_refuse.data() + r * words;
            std::fill(scratch.begin(), scratch.end(), 0);
            for (std::ptrdiff_t k = first_row; k < end_row; ++k) {
                const std::ptrdiff_t source = static_cast<std::ptrdiff_t>(r) + k;
                if (source < 0 || source >= static_cast<std::ptrdiff_t>(rows)) continue;
                const std::uint64_t* in = across.data() + static_cast<std::size_t>(source) * words;
                for (std::size_t w = 0; w < words; ++w) scratch[w] |= in[w];
            }
            for (std::size_t w = 0; w < words; ++w) out[w] &= scratch[w];
        }
    }
    // Only where there is a dot, in the dots' own rows.
    for (std::size_t r = 0; r < std::min(rows, dot_rows_); ++r)
        for (std::size_t w = 0; w < std::min(words, dot_words_); ++w)
            refusing[r * dot_words_ + w] = all_refuse[r * words + w] & dots_[r * dot_words_ + w];
    return refusing;
}

// The frame test must come first: it turns away coordinates that are not numbers before they are
// converted to bucket indices. The raster comes next because it can spare the walk through the
// shapes.
bool LabelPlacer::is_free(const Box& candidate) const {
    if (!box_inside(candidate, frame_)) return false;
    if (meets_marked(candidate)) return false;
    const std::size_t last_column = column_of(candidate.right);
    const std::size_t last_row = row_of(candidate.bottom);
    for (std::size_t row = row_of(candidate.top); row <= last_row; ++row) {
        for (std::size_t column = column_of(candidate.left); column <= last_column; ++column) {
            for (const std::uint32_t index : buckets_[row * columns_ + column]) {
                const Shape& s = shapes_[index];
                // For a box this is the whole test; for a circle or line it only spares the finer
                // one.
                if (!boxes_overlap(candidate, s.bounds)) continue;
                switch (s.kind) {
                    case Kind::box: return false;
                    case Kind::circle:
                        if (box_overlaps_circle(candidate, s.centre, s.radius)) return false;
                        break;
                    case Kind::line:
                        if (box_meets_line(candidate, s.centre, s.end, s.radius)) return false;
                        break;
                }
            }
        }
    }
    return !meets_dot(candidate);
}

// Greedy: a label once placed is never moved for a later one, so the order of the calls decides
// who gets the room. When no position is free, nothing is recorded.
std::optional<PlacedLabel> LabelPlacer::place(Point anchor, double symbol_radius, double width, double height) {
    for (const LabelPosition position : kLabelPositionsInOrder) {
        const Box box = label_box(position, anchor, symbol_radius, width, height, gap_);
        if (!is_free(box)) continue;
        // Taken with the spacing about it: a later label keeps that far.
        const double d = label_spacing_;
        // Only the recorded box is grown, while candidates are tested at their own size, so a
        // spacing of 3 keeps two labels 3 apart and not 6.
        mark_inside({box.left - d, box.top - d, box.right + d, box.bottom + d});
        insert({{box.left - d, box.top - d, box.right + d, box.bottom + d}, {0, 0}, {0, 0}, 0, Kind::box});
        return PlacedLabel{box, position};
    }
    return std::nullopt;
}

}  // namespace worldexport::map
