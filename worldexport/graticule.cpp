/*
 * Chooses a step from the extent of a view, finds its multiples inside the view and words their
 * labels.
 */
#include "worldexport/graticule.hpp"

#include <cmath>
#include <cstdlib>

namespace worldexport {

int graticule_step(double extent_degrees) {
    for (const int step : kGraticuleSteps) {
        if (extent_degrees <= 9.0 * step) return step;
    }
    return kGraticuleSteps.back();
}

GraticuleLines graticule_lines(double low, double high) {
    const int step = graticule_step(high - low);
    // The views lie within -180..180, so the multiples fit an int.
    const int first = static_cast<int>(std::ceil(low / step)) * step;
    const int last = static_cast<int>(std::floor(high / step)) * step;
    // From -12 to 33 the step is 5, first -10, last 30 and the count 40 / 5 + 1 = 9; from 0.2 to
    // 0.8 first is 1 and last 0, so there is no line.
    return GraticuleLines{first, step, last < first ? 0 : (last - first) / step + 1};
}

namespace {

std::string label(int degrees, const char* positive, const char* negative) {
    std::string text = std::to_string(std::abs(degrees)) + "\xC2\xB0";
    if (degrees > 0) text += positive;
    if (degrees < 0) text += negative;
    return text;
}

}  // namespace

std::string latitude_label(int degrees) { return label(degrees, "N", "S"); }

std::string longitude_label(int degrees) {
    // Both values name the same meridian, so neither side fits.
    if (degrees == 180 || degrees == -180) return "180\xC2\xB0";
    return label(degrees, "E", "W");
}

}  // namespace worldexport
