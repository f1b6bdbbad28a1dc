// The graticule: lines of latitude and longitude at a round step, so that a
// reader can tell where a station is without hovering over it.
#pragma once

#include <array>
#include <string>

namespace worldexport {

// The steps a map may use, in degrees: round numbers a chart reader knows.
inline constexpr std::array<int, 6> kGraticuleSteps = {1, 2, 5, 10, 15, 30};

// The smallest step that leaves at most 9 steps across the extent, so at
// most 10 lines and, as each step is at most 2.5 times the one before, at
// least about 4 (fewer only where even 1 degree is too coarse, below 4
// degrees, or where 30 is too fine, past 270 degrees).
int graticule_step(double extent_degrees);

// The lines of one direction: the multiples of the step within low..high.
struct GraticuleLines {
    int first;  // degrees
    int step;   // degrees
    int count;
};
GraticuleLines graticule_lines(double low, double high);

// Labels as a chart prints them: "30°N", "15°S", "0°"; "120°W", "45°E", and
// "0°" and "180°" without a side.
std::string latitude_label(int degrees);
std::string longitude_label(int degrees);

}  // namespace worldexport
