// Land under the page's map: closed rings of (longitude, latitude) points in
// degrees, each ring one piece of land (an island, a continent's outline),
// as the print map's land table and its clipper give them. The caller owns
// the rings; the writer reads them while it writes the page.
#pragma once

#include <span>

#include "land/geo.hpp"

namespace page {

using LandRings = std::span<const land::GeoRing>;

}  // namespace page
