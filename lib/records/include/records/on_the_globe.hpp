// Whether a position lies on the globe: the latitude within -90..90, the
// longitude within -180..180, the limits included. The file format's
// latitude factor stretches the stored half turn to about 151 degrees, so a
// damaged or invented file can hold latitudes that lie off it; GeoJSON
// (RFC 7946) cannot hold such a point, and the map cannot draw it.
#pragma once

namespace records {

inline bool on_the_globe(double latitude, double longitude) {
    // The comparisons are false for NaN, so it is refused with the rest.
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

}  // namespace records
