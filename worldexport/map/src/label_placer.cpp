#include "map/label_placer.hpp"

#include <algorithm>
#include <cmath>

namespace worldexport::map {

namespace {

// Shapes closer than this count as touching, so that a diagonal label whose
// corner was put exactly on a circle is not refused for a rounding error.
constexpr double kTouching = 1e-9;
constexpr double kMostBuckets = 4.0 * 1024 * 1024;
constexpr double kHalfSqrt2 = 0.70710678118654752440;

}  // namespace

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

bool boxes_overlap(const Box& a, const Box& b) {
    return a.left < b.right - kTouching && b.left < a.right - kTouching && a.top < b.bottom - kTouching &&
           b.top < a.bottom - kTouching;
}

bool box_overlaps_circle(const Box& box, Point c, double radius) {
    const double reach = radius - kTouching;
    if (!(reach > 0)) return false;
    const double dx = std::max({box.left - c.x, 0.0, c.x - box.right});
    const double dy = std::max({box.top - c.y, 0.0, c.y - box.bottom});
    return dx * dx + dy * dy < reach * reach;
}

bool box_inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left - kTouching && inner.right <= outer.right + kTouching &&
           inner.top >= outer.top - kTouching && inner.bottom <= outer.bottom + kTouching && inner.left <= inner.right &&
           inner.top <= inner.bottom;
}

LabelPlacer::LabelPlacer(Box frame, double cell, double gap, double label_spacing)
    : frame_(frame), gap_(gap), label_spacing_(std::isfinite(label_spacing) ? std::max(label_spacing, 0.0) : 0.0) {
    const double width = std::isfinite(frame.right - frame.left) ? std::max(frame.right - frame.left, 0.0) : 0.0;
    const double height = std::isfinite(frame.bottom - frame.top) ? std::max(frame.bottom - frame.top, 0.0) : 0.0;
    cell_ = std::isfinite(cell) && cell > 0 ? cell : std::max({width, height, 1.0});
    if ((width / cell_ + 1) * (height / cell_ + 1) > kMostBuckets) cell_ = std::sqrt(width * height / kMostBuckets) + 1;
    columns_ = static_cast<std::size_t>(width / cell_) + 1;
    rows_ = static_cast<std::size_t>(height / cell_) + 1;
    buckets_.resize(columns_ * rows_);
}

std::size_t LabelPlacer::column_of(double x) const {
    const double column = std::clamp((x - frame_.left) / cell_, 0.0, static_cast<double>(columns_ - 1));
    return static_cast<std::size_t>(column);
}

std::size_t LabelPlacer::row_of(double y) const {
    const double row = std::clamp((y - frame_.top) / cell_, 0.0, static_cast<double>(rows_ - 1));
    return static_cast<std::size_t>(row);
}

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

void LabelPlacer::add_symbol(Point centre, double radius) {
    insert({{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}, centre, radius, true});
}

void LabelPlacer::add_obstacle(Box box) { insert({box, {0, 0}, 0, false}); }

bool LabelPlacer::is_free(const Box& candidate) const {
    if (!box_inside(candidate, frame_)) return false;
    const std::size_t last_column = column_of(candidate.right);
    const std::size_t last_row = row_of(candidate.bottom);
    for (std::size_t row = row_of(candidate.top); row <= last_row; ++row) {
        for (std::size_t column = column_of(candidate.left); column <= last_column; ++column) {
            for (const std::uint32_t index : buckets_[row * columns_ + column]) {
                const Shape& s = shapes_[index];
                if (!boxes_overlap(candidate, s.bounds)) continue;
                if (!s.is_circle || box_overlaps_circle(candidate, s.centre, s.radius)) return false;
            }
        }
    }
    return true;
}

std::optional<PlacedLabel> LabelPlacer::place(Point anchor, double symbol_radius, double width, double height) {
    for (const LabelPosition position : kLabelPositionsInOrder) {
        const Box box = label_box(position, anchor, symbol_radius, width, height, gap_);
        if (!is_free(box)) continue;
        // Taken with the spacing about it: a later label keeps that far.
        const double d = label_spacing_;
        insert({{box.left - d, box.top - d, box.right + d, box.bottom + d}, {0, 0}, 0, false});
        return PlacedLabel{box, position};
    }
    return std::nullopt;
}

}  // namespace worldexport::map
