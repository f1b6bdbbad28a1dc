#include "map/map_projection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "records/on_the_globe.hpp"

namespace worldexport {

std::optional<GeoPoint> placeable_position(const records::ExportRecord& record) {
    if (!record.latitude_deg || !record.longitude_deg) return std::nullopt;
    const double latitude = *record.latitude_deg;
    const double longitude = *record.longitude_deg;
    if (!records::on_the_globe(latitude, longitude)) return std::nullopt;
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
    // The widest gap between neighbouring longitudes: the band outside it
    // holds every station. The gap across 180 is the one the bounds leave.
    // Found without sorting: n + 1 buckets from the least longitude to the
    // greatest are each narrower than the widest gap of n values, so that
    // gap lies between the last value of one bucket that holds any and the
    // first of the next; the buckets keep their least and greatest.
    double least = stations[0].longitude;
    double greatest = least;
    for (const GeoPoint& p : stations) {
        least = std::min(least, p.longitude);
        greatest = std::max(greatest, p.longitude);
    }
    const std::size_t n = stations.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::pair<double, double>> buckets(n + 1, {nan, nan});
    const double span = greatest - least;
    for (const GeoPoint& p : stations) {
        const double x = p.longitude;
        const std::size_t k =
            span > 0 ? std::min(n, static_cast<std::size_t>((x - least) / span * static_cast<double>(n))) : 0;
        auto& [low, high] = buckets[k];
        if (!(low <= x)) low = x;
        if (!(high >= x)) high = x;
    }
    double widest_gap = 0;
    double west = least;
    double east = greatest;
    double last = nan;  // the greatest longitude of the buckets so far
    for (const auto& [low, high] : buckets) {
        if (std::isnan(low)) continue;
        if (!std::isnan(last) && low - last > widest_gap) {
            widest_gap = low - last;
            west = low;
            east = last + 360.0;
        }
        last = high;
    }
    const double gap_across_180 = 360.0 - (greatest - least);
    if (!(widest_gap > gap_across_180)) return view_of(bounds);
    const Span latitude = fit_span(bounds.south(), bounds.north(), -90.0, 90.0);
    // Across 180 there is no edge of the globe to keep it from, only the
    // full turn: a band that would reach round it is the whole world.
    const Span longitude = fit_span(west, east, west - 180.0, east + 180.0);
    if (longitude.high - longitude.low >= 360.0) return MapView{latitude.low, latitude.high, -180.0, 180.0};
    return MapView{latitude.low, latitude.high, longitude.low, longitude.high};
}

MapView view_of_region(const records::Region& region) {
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
