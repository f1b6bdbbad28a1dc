/*
 * Chooses the generated border table: coarse for coarse_110m, otherwise fine.
 */
#include "land/borders.hpp"

#include "border_table.hpp"

namespace land {

std::span<const BorderLine> border_lines(LandScale scale) {
    return scale == LandScale::coarse_110m ? detail::kCoarseBorders : detail::kFineBorders;
}

}  // namespace land
