// The d attribute of an SVG path, built up point by point: absolute
// coordinates to a fixed number of decimals, trailing zeros dropped, so that
// a coastline of thousands of points stays a few bytes a point. Numbers are
// formatted by std::to_chars, the same on every system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace worldexport {

class PathData {
public:
    explicit PathData(int decimals) : decimals_(decimals) {}

    // Starts a subpath at x,y.
    void move_to(double x, double y);
    // A straight line on from the last point.
    void line_to(double x, double y);
    // Back to the subpath's start.
    void close();
    // A relative move by whole steps, then a line of no length: a dot where
    // the path is stroked with round caps.
    void dot_by(std::int64_t dx, std::int64_t dy);

    bool empty() const { return d_.empty(); }
    std::size_t size() const { return d_.size(); }
    std::string_view view() const { return d_; }

private:
    void number(double value);
    void integer(std::int64_t value);

    int decimals_;
    bool in_line_ = false;
    std::string d_;
};

}  // namespace worldexport
