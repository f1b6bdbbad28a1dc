#include "map/map_projection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "records/on_the_globe.hpp"

namespace worldexport {

std::optional<GeoPoint> placeable_position(const ExportRecord& record) {
    if (!record.latitude_deg || !record.longitude_deg) return std::nullopt;
    const double latitude = *record.latitude_deg;
    const double longitude = *record.longitude_deg;
    if (!on_the_globe(latitude, longitude)) return std::nullopt;
    return GeoPoint{latitude, longitude};
}

void GeoBounds::add(GeoPoint p) {
    if (empty_) {
        south_ = north_ = p.latitude;
        west_ = east_ = p.longitude;
        empty_ = false;
        return;
    }
    south_ = std::min(south_, p.latitude);
    north_ = std::max(north_, p.latitude);
    west_ = std::min(west_, p.longitude);
    east_ = std::max(east_, p.longitude);
}

namespace {

struct Span {
    double low, high;
};

Span fit_span(double low, double high, double limit_low, double limit_high) {
    if (high - low < kMinimumSpanDegrees) {
        const double centre = (low + high) / 2;
        low = centre - kMinimumSpanDegrees / 2;
        high = centre + kMinimumSpanDegrees / 2;
    }
    const double margin = (high - low) * kMarginFraction;
    low -= margin;
    high += margin;
    if (high - low >= limit_high - limit_low) return {limit_low, limit_high};
    if (low < limit_low) return {limit_low, high + (limit_low - low)};
    if (high > limit_high) return {low - (high - limit_high), limit_high};
    return {low, high};
}

}  // namespace

MapView view_of(const GeoBounds& bounds) {
    const Span latitude = fit_span(bounds.south(), bounds.north(), -90.0, 90.0);
    const Span longitude = fit_span(bounds.west(), bounds.east(), -180.0, 180.0);
    return MapView{latitude.low, latitude.high, longitude.low, longitude.high};
}

MapProjection::MapProjection(const MapView& view, double left, double top, double max_width, double max_height)
    : view_(view), left_(left), top_(top) {
    const double centre_latitude = (view.south + view.north) / 2;
    // Positive: the view's centre lies strictly between the poles, as its
    // span is at least a few tenths of a degree and within -90..90.
    const double horizontal_factor = std::cos(centre_latitude * (std::numbers::pi / 180.0));
    const double scale = std::min(max_width / ((view.east - view.west) * horizontal_factor),
                                  max_height / (view.north - view.south));
    units_per_latitude_ = scale;
    units_per_longitude_ = scale * horizontal_factor;
}

}  // namespace worldexport
