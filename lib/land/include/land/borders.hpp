// The land borders between countries of Natural Earth (admin-0 countries,
// public domain) at the land's two scales, from the TopoJSON files of the
// same world-atlas package, generated into border_table.cpp by
// tools/make_border_table.py. A border is an open line: the arc that two
// countries share, cut where it crosses the antimeridian. It is encoded as a
// land ring is (LandRing, LandRingReader), its last point not joined to its
// first.
#pragma once

#include <span>

#include "land/land.hpp"

namespace land {

using BorderLine = LandRing;

std::span<const BorderLine> border_lines(LandScale scale);

}  // namespace land
