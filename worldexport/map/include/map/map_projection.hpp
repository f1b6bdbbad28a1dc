// Where a station goes on the map. The projection is equirectangular:
// longitude and latitude map linearly to x and y, with the horizontal scale
// multiplied by the cosine of the latitude at the map's centre, so that a
// degree of longitude is drawn as long as it is on the ground there and
// shapes look right at mid latitudes. Over the few degrees a world file
// usually covers, that is all a check of the stations needs.
#pragma once

#include <optional>
#include <span>

#include "records/export_record.hpp"
#include "records/region.hpp"

namespace worldexport {

struct GeoPoint {
    double latitude;
    double longitude;
};

// The record's position when it can be drawn: both coordinates present and
// finite, the latitude within -90..90 and the longitude within -180..180.
// The latitude factor of the file format stretches the stored half turn to
// about 151 degrees, so a damaged or invented file can hold latitudes that
// lie off the globe.
std::optional<GeoPoint> placeable_position(const records::ExportRecord& record);

// The smallest box holding every position added.
class GeoBounds {
public:
    void add(GeoPoint p);
    bool empty() const { return empty_; }
    double south() const { return south_; }
    double north() const { return north_; }
    double west() const { return west_; }
    double east() const { return east_; }

private:
    bool empty_ = true;
    double south_ = 0, north_ = 0, west_ = 0, east_ = 0;
};

// A box shown on the map, in degrees. A view across the 180th meridian has
// east beyond 180 (up to 540): the longitudes east of the meridian are
// counted on past it.
struct MapView {
    double south, north, west, east;

    bool crosses_antimeridian() const { return east > 180.0; }
    // A station's longitude as the view counts it.
    double unwrapped(double longitude) const { return longitude < west ? longitude + 360.0 : longitude; }
};

// A box narrower than this, in degrees of latitude or of longitude, is
// widened to it about its centre: one station, or a few on one airfield,
// still gives a map with room around it.
inline constexpr double kMinimumSpanDegrees = 0.5;
// The margin on each side, as a part of the (widened) span: room for the
// symbols and labels of the stations at the edge.
inline constexpr double kMarginFraction = 0.06;

// The view of the bounds: widened, given its margin, and kept on the globe
// (moved back inside -90..90 and -180..180, cut to them when wider).
MapView view_of(const GeoBounds& bounds);

// The view of the stations: that of their bounds, or, when the stations lie
// on both sides of the 180th meridian and the band of longitudes across it
// that holds them all is narrower, that band (widened and given its margin
// the same way).
MapView view_of_stations(std::span<const GeoPoint> stations);

// The view of a --bbox: the box itself, across 180 when it crosses it; a box
// narrower than the least span is widened about its centre, kept on the
// globe.
MapView view_of_region(const records::Region& region);

// The view scaled to fit a box of max_width x max_height units whose top left
// corner is at (left, top), as large as fits with the aspect of the
// projection.
class MapProjection {
public:
    MapProjection(const MapView& view, double left, double top, double max_width, double max_height);

    double x(double longitude) const { return left_ + (longitude - view_.west) * units_per_longitude_; }
    double y(double latitude) const { return top_ + (view_.north - latitude) * units_per_latitude_; }

    const MapView& view() const { return view_; }
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return (view_.east - view_.west) * units_per_longitude_; }
    double height() const { return (view_.north - view_.south) * units_per_latitude_; }

private:
    MapView view_;
    double left_;
    double top_;
    double units_per_longitude_;
    double units_per_latitude_;
};

}  // namespace worldexport
