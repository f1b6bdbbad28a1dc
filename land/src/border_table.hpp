// The generated lines of border_table.cpp.
#pragma once

#include <span>

#include "land/land.hpp"

namespace worldexport::map::detail {

extern const std::span<const LandRing> kCoarseBorders;
extern const std::span<const LandRing> kFineBorders;

}  // namespace worldexport::map::detail
