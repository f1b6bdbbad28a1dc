#include "land/borders.hpp"

#include "border_table.hpp"

namespace worldexport::map {

std::span<const BorderLine> border_lines(LandScale scale) {
    return scale == LandScale::coarse_110m ? detail::kCoarseBorders : detail::kFineBorders;
}

}  // namespace worldexport::map
