#include "map/graticule.hpp"

#include <cmath>
#include <cstdlib>

namespace worldexport {

int graticule_step_minutes(double extent_degrees) {
    const double extent = extent_degrees * 60;
    for (const int step : kGraticuleStepsMinutes) {
        if (extent <= 9.0 * step) return step;
    }
    return kGraticuleStepsMinutes.back();
}

GraticuleLines graticule_lines(double low, double high) {
    const int step = graticule_step_minutes(high - low);
    // The views lie within -180..540 degrees (east of 180 for a view across
    // it), so the minutes fit an int.
    const int first = static_cast<int>(std::ceil(low * 60 / step)) * step;
    const int last = static_cast<int>(std::floor(high * 60 / step)) * step;
    return GraticuleLines{first, step, last < first ? 0 : (last - first) / step + 1};
}

namespace {

std::string label(int minutes, const char* positive, const char* negative) {
    const int whole = std::abs(minutes);
    std::string text = std::to_string(whole / 60) + "\xC2\xB0";  // degree sign
    if (whole % 60 != 0) text += std::to_string(whole % 60) + "\xE2\x80\xB2";  // prime
    if (minutes > 0) text += positive;
    if (minutes < 0) text += negative;
    return text;
}

}  // namespace

std::string latitude_label(int minutes) { return label(minutes, "N", "S"); }

std::string longitude_label(int minutes) {
    // A view across the 180th meridian counts on past it: 190 is 170 W.
    if (minutes > 180 * 60) minutes -= 360 * 60;
    if (std::abs(minutes) == 180 * 60) return "180\xC2\xB0";
    return label(minutes, "E", "W");
}

}  // namespace worldexport
