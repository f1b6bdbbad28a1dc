// Places station labels on the map the way cartographers do: each label
// tries a fixed set of positions around its symbol in order of preference,
// takes the first that is free, and is left off when none is. A position
// is free when its box lies inside the frame, covers no symbol (every
// symbol is registered before the first label, so no label hides another
// station) and overlaps no obstacle and no label placed before it. The
// caller's order of calls is the priority.
//
// Everything is in page units (SVG user units) with y growing downwards.
// Shapes that only touch (to within a billionth of a unit) do not overlap.
// Symbols, obstacles and labels sit in a uniform grid of buckets over the
// frame, so that a test looks at the shapes near the candidate only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace worldexport::map {

struct Point {
    double x;
    double y;
};

struct Box {
    double left;
    double top;
    double right;
    double bottom;
};

// Positions around the symbol, named for where the label's box lies.
enum class LabelPosition : std::uint8_t { upper_right, right, lower_right, upper_left, left, lower_left, above, below };

// The order a label tries them: to the right first, where a reader's eye
// goes after the symbol (upper right best, as on most maps), then the left,
// then centred above and below, where a label most often runs into its
// neighbours' symbols.
inline constexpr std::array<LabelPosition, 8> kLabelPositionsInOrder = {
    LabelPosition::upper_right, LabelPosition::right, LabelPosition::lower_right, LabelPosition::upper_left,
    LabelPosition::left,        LabelPosition::lower_left, LabelPosition::above,   LabelPosition::below};

// The SVG text-anchor that puts the text flush with the box's side nearer
// the symbol: start right of it, end left of it, middle above and below.
enum class TextAnchor { start, middle, end };
TextAnchor text_anchor(LabelPosition position);

// The box of a label width x height at a position about a symbol of radius
// symbol_radius at anchor, gap away from the symbol's circle: beside it at
// gap from the circle's side, diagonally with its near corner on the
// circle's 45 degree point pushed out by gap, above and below centred.
Box label_box(LabelPosition position, Point anchor, double symbol_radius, double width, double height, double gap);

struct PlacedLabel {
    Box box;
    LabelPosition position;
};

class LabelPlacer {
public:
    // cell is the side of a grid bucket; about the height of a label is a
    // good size. A cell so small that the grid would pass 4 million buckets
    // is enlarged. gap is the room between a symbol and its label;
    // label_spacing the room kept between two labels, so that two labels
    // side by side never read as one.
    //
    // Beside the buckets the placer keeps a raster of small squares of side
    // raster (a fraction of cell when not given), each marked once a shape
    // covers it whole: a candidate that meets a marked square is refused
    // after a few word-wide tests of the raster's rows, without a look at
    // the shapes. Crowded maps refuse most candidates, so that is most of
    // the work saved. A raster aligned with the frame's corner and the
    // density layer's cells marks every dot's own square.
    LabelPlacer(Box frame, double cell, double gap = 1.0, double label_spacing = 0.0, double raster = 0.0);

    // A point symbol: a circle no label may overlap.
    void add_symbol(Point centre, double radius);
    // Any other box no label may overlap (a legend, a title).
    void add_obstacle(Box box);
    // The dots of a density layer: a grid of squares of side cell from the
    // frame's corner, a dot a circle of radius about its square's centre,
    // no label may overlap. Kept as bits rather than shapes, since a
    // crowded map holds hundreds of thousands of them.
    void set_dot_grid(double cell, double radius);
    void add_dot(std::size_t column, std::size_t row);
    // A straight line from a to b, stroked half_width to each side (a
    // course line): a label may lie anywhere but on the stroke itself, in
    // the corner of the line's bounding box too.
    void add_line(Point a, Point b, double half_width);

    // The dots of the density layer at which no label at least width wide
    // and height high can find room, whatever its position, by the raster
    // as it stands: a bit per dot, row after row of dot_words() words, bit
    // column % 64 of word column / 64. Shapes are only ever added, so such a
    // dot refuses every later label too. A dot whose refusal is not sure
    // (its boxes too near a square's edge to tell, or a raster that does
    // not match the dots' cells) is left clear, so that a clear bit only
    // means "try". Empty when there are no dots.
    std::vector<std::uint64_t> dots_refusing(double width, double height) const;
    std::size_t dot_words() const { return dot_words_; }

    // The label of the symbol at anchor: the first free position in
    // kLabelPositionsInOrder, which from then on is taken; none when no
    // position is free.
    std::optional<PlacedLabel> place(Point anchor, double symbol_radius, double width, double height);

private:
    enum class Kind : std::uint8_t { box, circle, line };
    struct Shape {
        Box bounds;
        Point centre;  // of a circle; a line's start
        Point end;     // a line's end
        double radius;  // of a circle; half a line's width
        Kind kind;
    };

    bool is_free(const Box& candidate) const;
    void insert(const Shape& shape);
    // The raster: mark the squares inside a box; whether a box's inside
    // meets a marked square.
    void mark_inside(const Box& box);
    bool meets_marked(const Box& box) const;
    // The grid columns or rows a span covers, held to the grid.
    std::size_t column_of(double x) const;
    std::size_t row_of(double y) const;

    Box frame_;
    double gap_;
    double label_spacing_;
    double cell_;
    std::size_t columns_;
    std::size_t rows_;
    std::vector<Shape> shapes_;
    std::vector<std::vector<std::uint32_t>> buckets_;
    double raster_;
    double per_square_;  // 1 / raster_
    std::size_t raster_columns_ = 0;
    std::size_t raster_rows_ = 0;
    std::size_t raster_words_ = 0;  // 64-bit words a row
    std::vector<std::uint64_t> marked_;
    // The dots, a bit each, row by row.
    double dot_cell_ = 0;
    double dot_radius_ = 0;
    std::size_t dot_columns_ = 0;
    std::size_t dot_rows_ = 0;
    std::size_t dot_words_ = 0;
    std::vector<std::uint64_t> dots_;
    bool meets_dot(const Box& box) const;
};

// Whether two shapes overlap by more than touching, as the placer decides
// it: exposed so that a check can hold placed labels to the same rule.
bool boxes_overlap(const Box& a, const Box& b);
bool box_overlaps_circle(const Box& box, Point centre, double radius);
bool box_inside(const Box& inner, const Box& outer);
bool box_meets_line(const Box& box, Point a, Point b, double half_width);

}  // namespace worldexport::map
