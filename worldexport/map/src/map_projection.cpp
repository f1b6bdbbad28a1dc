#include "map/map_projection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

MapView view_of_stations(std::span<const GeoPoint> stations) {
    GeoBounds bounds;
    for (const GeoPoint& p : stations) bounds.add(p);
    if (stations.size() < 2) return view_of(bounds);
    std::vector<double> longitudes;
    longitudes.reserve(stations.size());
    for (const GeoPoint& p : stations) longitudes.push_back(p.longitude);
    std::sort(longitudes.begin(), longitudes.end());
    // The widest gap between neighbouring longitudes: the band outside it
    // holds every station. The gap across 180 is the one the bounds leave.
    double widest_gap = 0;
    std::size_t after_gap = 0;
    for (std::size_t i = 1; i < longitudes.size(); ++i) {
        if (longitudes[i] - longitudes[i - 1] > widest_gap) {
            widest_gap = longitudes[i] - longitudes[i - 1];
            after_gap = i;
        }
    }
    const double gap_across_180 = 360.0 - (longitudes.back() - longitudes.front());
    if (!(widest_gap > gap_across_180)) return view_of(bounds);
    const double west = longitudes[after_gap];
    const double east = longitudes[after_gap - 1] + 360.0;
    const Span latitude = fit_span(bounds.south(), bounds.north(), -90.0, 90.0);
    // Across 180 there is no edge of the globe to keep it from, only the
    // full turn: a band that would reach round it is the whole world.
    const Span longitude = fit_span(west, east, west - 180.0, east + 180.0);
    if (longitude.high - longitude.low >= 360.0) return MapView{latitude.low, latitude.high, -180.0, 180.0};
    return MapView{latitude.low, latitude.high, longitude.low, longitude.high};
}

MapView view_of_region(const Region& region) {
    Span latitude{region.south, region.north};
    if (latitude.high - latitude.low < kMinimumSpanDegrees) {
        const double centre = std::clamp((latitude.low + latitude.high) / 2, -90.0 + kMinimumSpanDegrees / 2,
                                         90.0 - kMinimumSpanDegrees / 2);
        latitude = {centre - kMinimumSpanDegrees / 2, centre + kMinimumSpanDegrees / 2};
    }
    Span longitude{region.west, region.unwrapped_east()};
    if (longitude.high - longitude.low < kMinimumSpanDegrees) {
        const double centre = (longitude.low + longitude.high) / 2;
        longitude = {centre - kMinimumSpanDegrees / 2, centre + kMinimumSpanDegrees / 2};
    }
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
