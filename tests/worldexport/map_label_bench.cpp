// The label placer on maps as full as a world file makes them: 436,144
// stations (or the count given) clustered at random, each a symbol of
// radius 4.5 or 5.5 with a label of an identifier and a frequency (40 to 60
// x 11.6 units), on an A4 page's frame (1122 x 793 units), where symbols
// cover it many times over and hardly a label fits, and on a frame ten
// times as wide and high; then 4,000 of them, a country's worth, on A4.
// Prints the time of registering the symbols and of placing the labels,
// and how many were placed; asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "map/label_placer.hpp"

namespace {

using worldexport::map::Box;
using worldexport::map::Point;

struct Station {
    Point at;
    double radius;
    double width;
};

// Clusters like the stations of a continent's airways, with a thin
// scatter of lone ones between them.
std::vector<Station> stations_in(const Box& frame, long count) {
    const double width = frame.right - frame.left;
    const double height = frame.bottom - frame.top;
    std::vector<Station> stations;
    stations.reserve(static_cast<std::size_t>(count));
    std::mt19937_64 random(436144);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> spread(0, 1);
    std::vector<Point> centres;
    std::vector<double> sizes;
    for (int i = 0; i < 60; ++i) {
        centres.push_back({frame.left + unit(random) * width, frame.top + unit(random) * height});
        sizes.push_back((0.01 + unit(random) * 0.08) * width);
    }
    while (static_cast<long>(stations.size()) < count) {
        Point at;
        if (unit(random) < 0.1) {
            at = {frame.left + unit(random) * width, frame.top + unit(random) * height};
        } else {
            const auto c = static_cast<std::size_t>(unit(random) * 60) % 60;
            at = {centres[c].x + sizes[c] * spread(random), centres[c].y + sizes[c] * spread(random)};
        }
        stations.push_back({at, unit(random) < 0.4 ? 5.5 : 4.5, 40 + 20 * unit(random)});
    }
    return stations;
}

void run(const char* name, const Box& frame, long count) {
    const std::vector<Station> stations = stations_in(frame, count);
    for (const double cell : {6.0, 12.0, 24.0}) {
        const auto start = std::chrono::steady_clock::now();
        worldexport::map::LabelPlacer placer(frame, cell);
        for (const Station& s : stations) placer.add_symbol(s.at, s.radius);
        const auto symbols_done = std::chrono::steady_clock::now();
        long placed = 0;
        for (const Station& s : stations) placed += placer.place(s.at, s.radius, s.width, 11.6).has_value();
        const auto end = std::chrono::steady_clock::now();
        const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
        std::printf("label placer, %s, cell %2.0f: %ld stations, symbols %6.1f ms, labels %6.1f ms, %ld placed\n", name,
                    cell, count, ms(symbols_done - start), ms(end - symbols_done), placed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 436144;
    run("A4       ", {20, 20, 1142, 813}, count);
    run("10 x A4  ", {20, 20, 11240, 7950}, count);
    run("A4, 4,000", {20, 20, 1142, 813}, count < 4000 ? count : 4000);
    return 0;
}
