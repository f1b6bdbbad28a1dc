/*
 * Chooses between two generated tables; any scale but fine_50m gets the coarse lines.
 */
#include "land/borders.hpp"

#include "border_table.hpp"

namespace worldexport::map {

std::span<const LandRing> border_lines(LandScale scale) {
    return scale == LandScale::fine_50m ? detail::kFineBorders : detail::kCoarseBorders;
}

}  // namespace worldexport::map
