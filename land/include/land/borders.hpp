// The land borders between countries of Natural Earth (admin-0, public
// domain) at the land's two scales, from the TopoJSON files of the
// world-atlas package, generated into border_table.cpp by
// tools/make_border_table.py: one mesh of lines, each border once.
//
// A line is held as a land ring is (LandRing: differences on the source's
// grid, decoded by points() or a LandRingReader), but open: its last point
// does not join its first. No line steps across the antimeridian.
#pragma once

#include <span>

#include "land/land.hpp"

namespace worldexport::map {

std::span<const LandRing> border_lines(LandScale scale);

}  // namespace worldexport::map
