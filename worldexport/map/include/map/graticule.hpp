// The graticule: lines of latitude and longitude at a round step, so that a
// reader can tell where a station is without hovering over it.
#pragma once

#include <array>
#include <string>

namespace worldexport {

// The steps a map may use, in minutes of arc: 1, 2, 5, 10, 15 and 30
// degrees for a region or the globe, and 5, 10, 15 and 30 minutes below
// that, since a world file often covers a single airfield's surroundings,
// where whole degrees would leave one line or none.
inline constexpr std::array<int, 10> kGraticuleStepsMinutes = {5, 10, 15, 30, 60, 120, 300, 600, 900, 1800};

// The smallest step that leaves at most 9 steps across the extent, so at
// most 10 lines and, as each step is at most 2.5 times the one before, at
// least 4 (3 at the worst, with lines just outside both sides of the view);
// past 270 degrees 30 degrees gives up to 13.
int graticule_step_minutes(double extent_degrees);

// The lines of one direction: the multiples of the step within low..high
// (degrees), in minutes.
struct GraticuleLines {
    int first;  // minutes
    int step;   // minutes
    int count;
};
GraticuleLines graticule_lines(double low, double high);

// Labels as a chart prints them: "30°N", "15°S", "0°", "47°30′N"; "120°W",
// "45°E", "8°15′E", and "0°" and "180°" without a side.
std::string latitude_label(int minutes);
std::string longitude_label(int minutes);

}  // namespace worldexport
