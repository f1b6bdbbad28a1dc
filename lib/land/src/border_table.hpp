// The generated lines of border_table.cpp.
#pragma once

#include <span>

#include "land/borders.hpp"

namespace land::detail {

extern const std::span<const BorderLine> kCoarseBorders;
extern const std::span<const BorderLine> kFineBorders;

}  // namespace land::detail
