// The map's building blocks: the land table against places whose land or
// sea is known, the clipper against the whole land it cuts, the font's
// widths on text that is not valid UTF-8, and the label placer against a
// brute-force check of every pair of shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "map/font_metrics.hpp"
#include "map/label_placer.hpp"
#include "land/border_clip.hpp"
#include "land/borders.hpp"
#include "land/land.hpp"
#include "land/land_clip.hpp"

namespace {

using worldexport::map::Box;
using land::GeoBox;
using land::GeoRing;
using worldexport::map::LabelPlacer;
using worldexport::map::LabelPosition;
using land::LandScale;
using land::LonLat;
using worldexport::map::Point;

// Even-odd by crossings of a ray to the east, written here apart from the
// library so that the rings are held to plain geometry.
bool inside_ring(const land::GeoRing& ring, land::LonLat p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const land::LonLat& a = ring[i];
        const land::LonLat& b = ring[j];
        if ((a.lat > p.lat) != (b.lat > p.lat) &&
            p.lon < a.lon + (p.lat - a.lat) * (b.lon - a.lon) / (b.lat - a.lat))
            inside = !inside;
    }
    return inside;
}

bool inside_rings(const std::vector<land::GeoRing>& rings, land::LonLat p) {
    bool inside = false;
    for (const land::GeoRing& ring : rings)
        if (inside_ring(ring, p)) inside = !inside;
    return inside;
}

// The same with each ring's bounds found first, so that the tests can ask
// about thousands of points: a point outside a ring's bounds is outside it.
struct BoundedRing {
    land::GeoRing ring;
    land::GeoBox bounds;
};

std::vector<BoundedRing> bounded(const std::vector<land::GeoRing>& rings) {
    std::vector<BoundedRing> out;
    for (const land::GeoRing& ring : rings) {
        land::GeoBox b{ring[0].lon, ring[0].lat, ring[0].lon, ring[0].lat};
        for (const land::LonLat& p : ring)
            b = {std::min(b.west, p.lon), std::min(b.south, p.lat), std::max(b.east, p.lon), std::max(b.north, p.lat)};
        out.push_back({ring, b});
    }
    return out;
}

bool inside_rings(const std::vector<BoundedRing>& rings, land::LonLat p) {
    bool inside = false;
    for (const BoundedRing& r : rings)
        if (p.lon >= r.bounds.west && p.lon <= r.bounds.east && p.lat >= r.bounds.south && p.lat <= r.bounds.north &&
            inside_ring(r.ring, p))
            inside = !inside;
    return inside;
}

std::vector<land::GeoRing> decoded(land::LandScale scale) {
    std::vector<land::GeoRing> rings;
    for (const auto& ring : land::land_rings(scale)) rings.push_back(ring.points());
    return rings;
}

const land::LandScale kScales[] = {land::LandScale::coarse_110m, land::LandScale::fine_50m};

struct Place {
    const char* name;
    land::LonLat where;
    bool on_land;
};

const Place kPlaces[] = {
    {"Paris", {2.35, 48.86}, true},
    {"Denver", {-104.99, 39.74}, true},
    {"Nairobi", {36.82, -1.29}, true},
    {"Manaus", {-60.02, -3.12}, true},
    {"Alice Springs", {133.87, -23.70}, true},
    {"Yakutsk", {129.73, 62.03}, true},
    {"inland Greenland", {-40.0, 72.0}, true},
    {"inland Antarctica", {0.0, -80.0}, true},
    {"Chukotka east of 180", {-175.0, 66.0}, true},
    {"mid Atlantic", {-30.0, 30.0}, false},
    {"mid Pacific", {-150.0, 0.0}, false},
    {"Indian Ocean", {80.0, -30.0}, false},
    {"Bay of Biscay", {-5.0, 45.5}, false},
    {"Arctic Ocean", {0.0, 88.0}, false},
};

TEST(Land, KnownPlacesAreOnLandOrAtSeaAtBothScales) {
    for (const land::LandScale scale : kScales) {
        const std::vector<land::GeoRing> rings = decoded(scale);
        for (const Place& place : kPlaces)
            EXPECT_EQ(inside_rings(rings, place.where), place.on_land)
                << place.name << " at scale " << static_cast<int>(scale);
    }
}

// The clipper skips rings by their stored bounds: every decoded point must
// lie within them, and within the globe.
TEST(Land, RingsLieWithinTheirBoundsAndTheGlobe) {
    for (const land::LandScale scale : kScales) {
        const auto rings = land::land_rings(scale);
        ASSERT_FALSE(rings.empty());
        for (const auto& ring : rings) {
            const land::GeoRing points = ring.points();
            ASSERT_EQ(points.size(), ring.size());
            ASSERT_GE(points.size(), 3u);
            const land::GeoBox b = ring.bounds();
            for (const land::LonLat& p : points) {
                ASSERT_TRUE(p.lon >= b.west && p.lon <= b.east && p.lat >= b.south && p.lat <= b.north);
                ASSERT_TRUE(p.lon >= -180 && p.lon <= 180 && p.lat >= -90 && p.lat <= 90);
            }
        }
    }
}

double normal_longitude(double lon) {
    while (lon > 180) lon -= 360;
    while (lon < -180) lon += 360;
    return lon;
}

struct View {
    const char* name;
    land::GeoBox box;
};

const View kViews[] = {
    {"Europe", {-12, 35, 30, 62}},
    {"across 180 from the west", {160, 50, 200, 72}},
    {"across 180 from the east", {-200, -25, -160, 5}},
    {"the world", {-180, -90, 180, 90}},
    {"open Pacific", {-140, 20, -130, 30}},
    {"inside Africa", {15, 0, 25, 10}},
    {"the Alps", {5.5, 45.2, 13.5, 48.1}},
};

// Inside the view the clipped land is land exactly where the whole land is,
// taken at the longitude shifted back onto the globe; and no clipped point
// leaves the view.
TEST(LandClip, KeepsLandAndSeaInsideTheViewAndStaysInIt) {
    std::mt19937_64 random(20240611);
    for (const land::LandScale scale : kScales) {
        const std::vector<BoundedRing> land = bounded(decoded(scale));
        for (const View& view : kViews) {
            const land::GeoBox& box = view.box;
            const std::vector<land::GeoRing> clipped_rings = land::clip_land(scale, box);
            const std::vector<BoundedRing> clipped = bounded(clipped_rings);
            for (const land::GeoRing& ring : clipped_rings)
                for (const land::LonLat& p : ring)
                    ASSERT_TRUE(p.lon >= box.west && p.lon <= box.east && p.lat >= box.south && p.lat <= box.north)
                        << view.name << ": " << p.lon << " " << p.lat;
            std::uniform_real_distribution<double> lon(box.west, box.east);
            std::uniform_real_distribution<double> lat(box.south, box.north);
            int land_seen = 0;
            for (int i = 0; i < 2000; ++i) {
                const land::LonLat p{lon(random), lat(random)};
                const bool on_land = inside_rings(land, {normal_longitude(p.lon), p.lat});
                land_seen += on_land;
                ASSERT_EQ(inside_rings(clipped, p), on_land)
                    << view.name << " scale " << static_cast<int>(scale) << " at " << p.lon << " " << p.lat;
            }
            if (std::string(view.name) == "open Pacific") {
                EXPECT_TRUE(clipped.empty());
            } else {
                EXPECT_GT(land_seen, 0) << view.name;
            }
        }
    }
}

// A view across 180 degrees from the west shows Chukotka's far end, which
// lies west of -180 on the globe, at its shifted longitude.
TEST(LandClip, ViewAcrossTheAntimeridianGetsLandOnBothSides) {
    for (const land::LandScale scale : kScales) {
        const auto clipped = land::clip_land(scale, {160, 50, 200, 72});
        EXPECT_TRUE(inside_rings(clipped, {170.0, 67.0}));
        EXPECT_TRUE(inside_rings(clipped, {360 - 175.0, 66.0}));
        const auto from_east = land::clip_land(scale, {-200, 50, -160, 72});
        EXPECT_TRUE(inside_rings(from_east, {170.0 - 360, 67.0}));
        EXPECT_TRUE(inside_rings(from_east, {-175.0, 66.0}));
    }
}

// Distance in degrees (longitude scaled by the latitude's cosine) from a
// place to the nearest border of a scale, each line's points decoded.
double degrees_to_nearest_border(land::LandScale scale, land::LonLat place) {
    double nearest = 1e9;
    const double c = std::cos(place.lat * 3.14159265358979 / 180);
    for (const auto& line : land::border_lines(scale)) {
        const land::GeoRing points = line.points();
        for (std::size_t i = 1; i < points.size(); ++i) {
            // The step as a segment on the plane about the place.
            const double ax = (points[i - 1].lon - place.lon) * c, ay = points[i - 1].lat - place.lat;
            const double bx = (points[i].lon - place.lon) * c, by = points[i].lat - place.lat;
            const double dx = bx - ax, dy = by - ay;
            const double length = dx * dx + dy * dy;
            const double t = length > 0 ? std::clamp(-(ax * dx + ay * dy) / length, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, std::hypot(ax + t * dx, ay + t * dy));
        }
    }
    return nearest;
}

// Borders run where countries meet, at both scales, and nowhere near the
// middle of a country or out at sea; every line lies within its bounds.
TEST(Borders, RunBetweenCountriesAtBothScales) {
    struct Place {
        const char* name;
        land::LonLat where;
        bool on_border;  // within 0.3 degrees of one; otherwise farther than 1
    };
    const Place places[] = {
        {"Pyrenees, France and Spain", {1.45, 42.6}, true},
        {"Rhine at Basel", {7.6, 47.6}, true},
        {"Ciudad Juarez and El Paso", {-106.45, 31.75}, true},
        {"49th parallel in the prairies", {-105.0, 49.0}, true},
        {"Paris", {2.35, 48.85}, false},
        {"Madrid", {-3.7, 40.4}, false},
        {"the middle of the Atlantic", {-35.0, 35.0}, false},
        {"inland Australia", {134.0, -25.0}, false},
    };
    for (const land::LandScale scale : kScales) {
        EXPECT_GT(land::border_lines(scale).size(), 200u);
        for (const Place& place : places) {
            const double d = degrees_to_nearest_border(scale, place.where);
            if (place.on_border) {
                EXPECT_LT(d, 0.3) << place.name;
            } else {
                EXPECT_GT(d, 1.0) << place.name;
            }
        }
        for (const auto& line : land::border_lines(scale)) {
            const land::GeoBox b = line.bounds();
            const land::GeoRing points = line.points();
            ASSERT_EQ(points.size(), line.size());
            ASSERT_GE(points.size(), 2u);
            for (const land::LonLat& p : points) {
                ASSERT_TRUE(p.lon >= b.west - 1e-9 && p.lon <= b.east + 1e-9 && p.lat >= b.south - 1e-9 &&
                            p.lat <= b.north + 1e-9);
                ASSERT_TRUE(p.lon >= -180 && p.lon <= 180 && p.lat >= -90 && p.lat <= 90);
            }
        }
    }
}

// Lines through a box: each stretch inside is a piece of its own, its ends
// on the sides it crosses, and a line outside gives nothing.
TEST(BorderClip, EachStretchInsideIsAPiece) {
    const land::GeoBox box{0, 0, 10, 10};
    struct Case {
        const char* name;
        std::vector<land::LonLat> line;
        std::vector<std::vector<land::LonLat>> pieces;
    };
    const Case cases[] = {
        {"inside", {{1, 1}, {2, 2}, {3, 1}}, {{{1, 1}, {2, 2}, {3, 1}}}},
        {"across", {{-5, 5}, {15, 5}}, {{{0, 5}, {10, 5}}}},
        {"out and back", {{5, 5}, {5, 15}, {8, 15}, {8, 5}}, {{{5, 5}, {5, 10}}, {{8, 10}, {8, 5}}}},
        {"in from the corner", {{-1, -1}, {1, 1}, {2, 1}}, {{{0, 0}, {1, 1}, {2, 1}}}},
        {"outside", {{-5, -5}, {-5, 15}, {-1, 20}}, {}},
    };
    for (const Case& c : cases) {
        const auto pieces = land::clip_line(c.line, box);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i].size(), c.pieces[i].size()) << c.name;
            for (std::size_t j = 0; j < pieces[i].size(); ++j) {
                EXPECT_NEAR(pieces[i][j].lon, c.pieces[i][j].lon, 1e-12) << c.name;
                EXPECT_NEAR(pieces[i][j].lat, c.pieces[i][j].lat, 1e-12) << c.name;
            }
        }
    }
    // The borders of a view: every point inside it, and the view across
    // the Pyrenees holds the border there.
    for (const land::LandScale scale : kScales) {
        const land::GeoBox view{-2, 41, 4, 44};
        const auto lines = land::clip_borders(scale, view);
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines)
            for (const land::LonLat& p : line)
                ASSERT_TRUE(p.lon >= view.west && p.lon <= view.east && p.lat >= view.south && p.lat <= view.north);
        EXPECT_TRUE(land::clip_borders(scale, {-40, 30, -30, 40}).empty());
    }
}

// A U whose arms the box cuts: the result is one ring running along the
// box's bottom between the arms, and the gap between the arms stays out.
TEST(LandClip, ConcaveRingCutAcrossItsArms) {
    const land::GeoRing u = {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}};
    const land::GeoRing cut = land::clip_ring(u, {-1, 5, 11, 8});
    for (const land::LonLat& p : cut) EXPECT_TRUE(p.lon >= -1 && p.lon <= 11 && p.lat >= 5 && p.lat <= 8);
    const std::vector<land::GeoRing> rings = {cut};
    EXPECT_TRUE(inside_rings(rings, {1.5, 6.5}));
    EXPECT_TRUE(inside_rings(rings, {8.5, 6.5}));
    EXPECT_FALSE(inside_rings(rings, {5, 6.5}));
    EXPECT_FALSE(inside_rings(rings, {10.5, 6.5}));
    EXPECT_TRUE(land::clip_ring(u, {20, 20, 30, 30}).empty());
}

// Bytes that are not UTF-8 each count as one replacement character, as a
// browser shows them; a character the table lacks takes its width too.
TEST(TextWidth, InvalidUtf8AndUnknownCharactersTakeTheReplacementWidth) {
    using worldexport::map::text_width;
    const double replacement = text_width(std::u32string_view(U"\uFFFD"), 10);
    ASSERT_GT(replacement, 0);
    struct Case {
        const char* name;
        std::string bytes;
        int replacements;
    };
    const Case cases[] = {
        {"overlong NUL", "\xC0\x80", 2},
        {"cut-off euro sign", "\xE2\x82", 2},
        {"surrogate", "\xED\xA0\x80", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"lone continuation", "\x80", 1},
        {"CJK, not in the table", "\xE4\xB8\xAD", 1},
        {"emoji, not in the table", "\xF0\x9F\x98\x80", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(text_width(c.bytes, 10), c.replacements * replacement) << c.name;
    EXPECT_DOUBLE_EQ(text_width(std::string_view("\xC3\xA9"), 10), text_width(std::u32string_view(U"\u00E9"), 10));
    EXPECT_NE(text_width(std::string_view("\xC3\xA9"), 10), replacement);
    EXPECT_DOUBLE_EQ(text_width(std::string_view("A\xC3"), 10), text_width(std::u32string_view(U"A\uFFFD"), 10));
    EXPECT_EQ(text_width(std::string_view(""), 10), 0);
}

// The placer's candidates, each case a symbol of radius 5 with a 30 x 10
// label in a frame 0..200, the gap 1, with shapes put in its way.
struct PlacementCase {
    const char* name;
    Point anchor;
    std::vector<Box> obstacles;
    std::vector<Point> other_symbols;  // radius 5 too
    bool placed;
    LabelPosition position;
};

TEST(LabelPlacer, TakesTheFirstFreeCandidate) {
    constexpr double r = 5;
    const Box upper_right = worldexport::map::label_box(LabelPosition::upper_right, {100, 100}, r, 30, 10, 1);
    const PlacementCase cases[] = {
        {"free space", {100, 100}, {}, {}, true, LabelPosition::upper_right},
        {"upper right blocked", {100, 100}, {{110, 80, 120, 90}}, {}, true, LabelPosition::right},
        {"a neighbour's symbol above right", {100, 100}, {}, {{115, 92}}, true, LabelPosition::lower_right},
        {"the right side blocked", {100, 100}, {{108, 60, 140, 140}}, {}, true, LabelPosition::upper_left},
        {"both sides blocked", {100, 100}, {{116, 60, 140, 140}, {60, 60, 84, 140}}, {}, true, LabelPosition::above},
        {"all but below blocked", {100, 100}, {{60, 60, 140, 94}, {116, 60, 140, 140}, {60, 60, 84, 140}}, {}, true,
         LabelPosition::below},
        {"all blocked", {100, 100}, {{60, 60, 140, 94}, {116, 60, 140, 140}, {60, 60, 84, 140}, {60, 106, 140, 140}},
         {}, false, LabelPosition::upper_right},
        {"touching a box is not overlapping", {100, 100}, {{upper_right.right, 80, 190, 100}}, {}, true,
         LabelPosition::upper_right},
        {"at the right edge", {190, 100}, {}, {}, true, LabelPosition::upper_left},
        {"at the top edge", {100, 8}, {}, {}, true, LabelPosition::right},
        {"in the top right corner", {192, 3}, {}, {}, true, LabelPosition::lower_left},
        {"too near every edge", {100, 100}, {}, {}, false, LabelPosition::upper_right},
    };
    for (const PlacementCase& c : cases) {
        const bool tiny_frame = std::string(c.name) == "too near every edge";
        const Box frame = tiny_frame ? Box{85, 85, 115, 115} : Box{0, 0, 200, 200};
        LabelPlacer placer(frame, 16);
        placer.add_symbol(c.anchor, r);
        for (const Point& s : c.other_symbols) placer.add_symbol(s, r);
        for (const Box& b : c.obstacles) placer.add_obstacle(b);
        const auto placed = placer.place(c.anchor, r, 30, 10);
        ASSERT_EQ(placed.has_value(), c.placed) << c.name;
        if (!placed) continue;
        EXPECT_EQ(placed->position, c.position) << c.name;
        const Box want = worldexport::map::label_box(c.position, c.anchor, r, 30, 10, 1);
        EXPECT_EQ(placed->box.left, want.left) << c.name;
        EXPECT_EQ(placed->box.top, want.top) << c.name;
        EXPECT_DOUBLE_EQ(placed->box.right - placed->box.left, 30) << c.name;
        EXPECT_DOUBLE_EQ(placed->box.bottom - placed->box.top, 10) << c.name;
    }
}

// A course line blocks a label only where it runs: a label may lie in the
// corner of the line's bounding box. A steep line from the symbol up past
// the left edge of the upper-right candidate leaves that candidate free; a
// box the size of the line's bounds would not; a line through it does not.
TEST(LabelPlacer, ACourseLineBlocksOnlyWhereItRuns) {
    using worldexport::map::box_meets_line;
    struct LineCase {
        const char* name;
        Box box;
        Point a, b;
        bool meets;
    };
    const LineCase lines[] = {
        {"in the bounds' corner, off the line", {6, 0, 10, 3}, {0, 0}, {10, 10}, false},
        {"across the line", {4, 4.5, 5, 6}, {0, 0}, {10, 10}, true},
        {"within the stroke", {0, 1.2, 0.2, 2}, {0, 0}, {10, 10}, true},
        {"beyond its end", {11, 11, 13, 13}, {0, 0}, {10, 10}, false},
        {"beside an upright line, clear of the stroke", {5.8, 2, 8, 4}, {5, 0}, {5, 10}, false},
        {"beside an upright line, on the stroke", {5.7, 2, 8, 4}, {5, 0}, {5, 10}, true},
        {"touching the stroke", {5.75, 2, 8, 4}, {5, 0}, {5, 10}, false},
        {"a level line just under the box", {0, 0, 10, 4}, {-5, 4.5}, {15, 4.5}, true},
        {"a level line a stroke below", {0, 0, 10, 4}, {-5, 4.8}, {15, 4.8}, false},
    };
    for (const LineCase& c : lines) EXPECT_EQ(box_meets_line(c.box, c.a, c.b, 0.75), c.meets) << c.name;

    constexpr double r = 5;
    const Point anchor{100, 100};
    struct PlacerCase {
        const char* name;
        Point line_end;
        bool as_bounds;  // the line's bounding box as an obstacle instead
        LabelPosition position;
    };
    const PlacerCase cases[] = {
        {"a steep line left of the label", {104, 60}, false, LabelPosition::upper_right},
        {"the same line's bounds", {104, 60}, true, LabelPosition::right},
        {"a line through the label", {120, 60}, false, LabelPosition::right},
    };
    for (const PlacerCase& c : cases) {
        LabelPlacer placer({0, 0, 200, 200}, 16);
        placer.add_symbol(anchor, r);
        if (c.as_bounds) {
            placer.add_obstacle({std::min(anchor.x, c.line_end.x) - 0.75, std::min(anchor.y, c.line_end.y) - 0.75,
                                 std::max(anchor.x, c.line_end.x) + 0.75, std::max(anchor.y, c.line_end.y) + 0.75});
        } else {
            placer.add_line(anchor, c.line_end, 0.75);
        }
        const auto placed = placer.place(anchor, r, 30, 10);
        ASSERT_TRUE(placed) << c.name;
        EXPECT_EQ(placed->position, c.position) << c.name;
    }
}

// Two stations a label's width apart on one line: their upper-right labels
// would touch end to end and read as one text. With a spacing between
// labels the second takes a later position, no nearer to the first label
// than the spacing.
TEST(LabelPlacer, LabelsKeepTheirSpacingFromEachOther) {
    constexpr double r = 5;
    const Point first{100, 100};
    const Point second{130, 100};
    const Box first_label = worldexport::map::label_box(LabelPosition::upper_right, first, r, 30, 10, 1);
    for (const double spacing : {0.0, 3.0}) {
        SCOPED_TRACE(spacing);
        LabelPlacer placer({0, 0, 300, 300}, 16, 1, spacing);
        ASSERT_TRUE(placer.place(first, r, 30, 10).has_value());
        const auto placed = placer.place(second, r, 30, 10);
        ASSERT_TRUE(placed.has_value());
        const Box& b = placed->box;
        if (spacing == 0) {
            EXPECT_EQ(placed->position, LabelPosition::upper_right);
            EXPECT_DOUBLE_EQ(b.left, first_label.right);
        } else {
            EXPECT_NE(placed->position, LabelPosition::upper_right);
            const bool apart = b.right <= first_label.left - spacing || b.left >= first_label.right + spacing ||
                               b.bottom <= first_label.top - spacing || b.top >= first_label.bottom + spacing;
            EXPECT_TRUE(apart) << b.left << "," << b.top << " " << b.right << "," << b.bottom;
        }
    }
}

// Where each candidate lies about the symbol: right of it, left of it,
// above or below it, clear of the circle by the gap.
TEST(LabelPlacer, CandidatesLieOnTheirSideClearOfTheSymbol) {
    const Point a{50, 50};
    for (const LabelPosition p : worldexport::map::kLabelPositionsInOrder) {
        const Box b = worldexport::map::label_box(p, a, 5, 30, 10, 1);
        EXPECT_FALSE(worldexport::map::box_overlaps_circle(b, a, 6 - 1e-6)) << static_cast<int>(p);
        EXPECT_TRUE(worldexport::map::box_overlaps_circle(b, a, 6.01)) << static_cast<int>(p);
        const double mid_x = (b.left + b.right) / 2;
        const double mid_y = (b.top + b.bottom) / 2;
        switch (worldexport::map::text_anchor(p)) {
            case worldexport::map::TextAnchor::start: EXPECT_GT(b.left, a.x); break;
            case worldexport::map::TextAnchor::end: EXPECT_LT(b.right, a.x); break;
            case worldexport::map::TextAnchor::middle: EXPECT_DOUBLE_EQ(mid_x, a.x); break;
        }
        if (p == LabelPosition::upper_right || p == LabelPosition::upper_left || p == LabelPosition::above) {
            EXPECT_LT(b.bottom, a.y);
        } else if (p == LabelPosition::right || p == LabelPosition::left) {
            EXPECT_DOUBLE_EQ(mid_y, a.y);
        } else {
            EXPECT_GT(b.top, a.y);
        }
    }
}

// Thousands of clustered stations (a few off the frame), each symbol
// registered first, then the labels in order: every placed label is held by
// brute force, apart from the grid, against every other label, every
// symbol and the frame; a label left off had no free candidate against
// what was placed before it; and the grid's cell size changes nothing.
TEST(LabelPlacer, PlacedLabelsNeverOverlapAnythingRandomized) {
    std::mt19937_64 random(1500);
    const Box frame{10, 20, 1010, 720};
    struct Station {
        Point at;
        double radius;
        double width;
        double height;
    };
    std::vector<Station> stations;
    std::normal_distribution<double> spread(0, 60);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int cluster = 0; cluster < 12; ++cluster) {
        const Point centre{frame.left + unit(random) * 1000, frame.top + unit(random) * 700};
        for (int i = 0; i < 125; ++i)
            stations.push_back({{centre.x + spread(random), centre.y + spread(random)}, unit(random) < 0.5 ? 4.5 : 5.5,
                                15 + 45 * unit(random), 11.6});
    }
    struct Result {
        std::size_t station;
        Box box;
        LabelPosition position;
    };
    std::vector<Result> first_run;
    for (const double cell : {3.0, 12.0, 50.0, 2000.0}) {
        LabelPlacer placer(frame, cell);
        for (const Station& s : stations) placer.add_symbol(s.at, s.radius);
        std::vector<Result> placed;
        for (std::size_t i = 0; i < stations.size(); ++i) {
            const Station& s = stations[i];
            const auto label = placer.place(s.at, s.radius, s.width, s.height);
            if (label) {
                placed.push_back({i, label->box, label->position});
                continue;
            }
            // Left off: each candidate is blocked by something, found here
            // by scanning everything.
            for (const LabelPosition p : worldexport::map::kLabelPositionsInOrder) {
                const Box b = worldexport::map::label_box(p, s.at, s.radius, s.width, s.height, 1);
                bool blocked = !worldexport::map::box_inside(b, frame);
                for (const Station& t : stations)
                    blocked = blocked || worldexport::map::box_overlaps_circle(b, t.at, t.radius);
                for (const Result& q : placed) blocked = blocked || worldexport::map::boxes_overlap(b, q.box);
                ASSERT_TRUE(blocked) << "station " << i << " left off with a free candidate, cell " << cell;
            }
        }
        std::printf("cell %g: %zu of %zu labels placed\n", cell, placed.size(), stations.size());
        ASSERT_GT(placed.size(), stations.size() / 10);
        ASSERT_LT(placed.size(), stations.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const Box& b = placed[i].box;
            ASSERT_TRUE(b.left >= frame.left && b.right <= frame.right && b.top >= frame.top && b.bottom <= frame.bottom);
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                ASSERT_FALSE(worldexport::map::boxes_overlap(b, placed[j].box)) << i << " and " << j;
            for (const Station& t : stations)
                ASSERT_FALSE(worldexport::map::box_overlaps_circle(b, t.at, t.radius)) << "label " << i;
        }
        if (first_run.empty()) {
            first_run = placed;
            continue;
        }
        ASSERT_EQ(placed.size(), first_run.size()) << "cell " << cell;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].station, first_run[i].station) << "cell " << cell;
            EXPECT_EQ(placed[i].position, first_run[i].position) << "cell " << cell;
        }
    }
}

// The dots said to refuse every label of a width or wider, found from the
// raster all at once, against place() at each dot: crowds of dots at
// random densities (a frame whose corner lies off the squares' lattice, a
// few symbols and an obstacle among them), labels of several sizes. Every
// dot said to refuse does refuse that width and a wider one, and most dots
// that refuse are found, so that the writer skips the work.
TEST(LabelPlacer, DotsSaidToRefuseEveryLabelDoRefuseIt) {
    struct Case {
        double width;
        double height;
    };
    const Case cases[] = {{15, 11.6}, {42.3, 11.6}, {3, 2}, {90, 30}};
    constexpr double kCell = 1.5;
    const Box frame{10.25, 20.7, 610.25, 420.7};
    LabelPlacer placer(frame, 11.6, 1, 3, kCell);
    placer.set_dot_grid(kCell, kCell);
    std::mt19937_64 random(1521);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::pair<std::size_t, std::size_t>> dots;
    const std::size_t columns = static_cast<std::size_t>(std::ceil(600 / kCell));
    const std::size_t rows = static_cast<std::size_t>(std::ceil(400 / kCell));
    for (int crowd = 0; crowd < 40; ++crowd) {
        const double x = unit(random) * double(columns), y = unit(random) * double(rows);
        const double reach = 3 + 25 * unit(random), density = 0.05 + 0.95 * unit(random);
        for (double r = y - reach; r < y + reach; ++r)
            for (double c = x - reach; c < x + reach; ++c)
                if (r >= 0 && c >= 0 && r < double(rows) && c < double(columns) && unit(random) < density)
                    dots.push_back({static_cast<std::size_t>(c), static_cast<std::size_t>(r)});
    }
    for (const auto& [c, r] : dots) placer.add_dot(c, r);
    for (int i = 0; i < 30; ++i) placer.add_symbol({frame.left + unit(random) * 600, frame.top + unit(random) * 400}, 5.5);
    placer.add_obstacle({300, 200, 360, 230});
    for (const Case& k : cases) {
        const std::vector<std::uint64_t> refusing = placer.dots_refusing(k.width, k.height);
        ASSERT_FALSE(refusing.empty());
        LabelPlacer probe = placer;
        std::size_t said = 0, refused = 0, refused_and_said = 0;
        for (const auto& [c, r] : dots) {
            const bool says = (refusing[r * placer.dot_words() + c / 64] >> (c % 64) & 1) != 0;
            const Point centre{frame.left + (double(c) + 0.5) * kCell, frame.top + (double(r) + 0.5) * kCell};
            // A probe that placed its label is put back as it was.
            const auto refuses_at = [&](double width) {
                if (!probe.place(centre, kCell, width, k.height)) return true;
                probe = placer;
                return false;
            };
            const bool refuses = refuses_at(k.width);
            said += says;
            refused += refuses;
            refused_and_said += refuses && says;
            if (!says) continue;
            ASSERT_TRUE(refuses) << "dot " << c << "," << r << " said to refuse a label " << k.width << " wide";
            ASSERT_TRUE(refuses_at(k.width * 1.7)) << "dot " << c << "," << r;
        }
        std::printf("%g x %g: %zu dots said to refuse, %zu refuse, of %zu\n", k.width, k.height, said, refused,
                    dots.size());
        EXPECT_GT(refused, dots.size() / 10);
        EXPECT_LT(refused, dots.size());
        // The rest are refused by the frame's edge or a shape's own outline
        // rather than by the raster's squares.
        EXPECT_GE(double(refused_and_said), 0.7 * double(refused)) << k.width << " x " << k.height;
    }
    // A raster that is not the dots' cells tells nothing.
    LabelPlacer coarse(frame, 11.6, 1, 3, 2 * kCell);
    coarse.set_dot_grid(kCell, kCell);
    for (const auto& [c, r] : dots) coarse.add_dot(c, r);
    const std::vector<std::uint64_t> none = coarse.dots_refusing(15, 11.6);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](std::uint64_t w) { return w == 0; }));
}

// Coordinates that are not numbers reach no bucket and place nothing.
TEST(LabelPlacer, NotANumberIsRefusedNotIndexed) {
    const double nan = std::nan("");
    LabelPlacer placer({0, 0, 100, 100}, 10);
    placer.add_symbol({nan, 50}, 5);
    placer.add_obstacle({nan, nan, nan, nan});
    EXPECT_FALSE(placer.place({nan, 50}, 5, 20, 10).has_value());
    EXPECT_FALSE(placer.place({50, 50}, 5, nan, 10).has_value());
    EXPECT_TRUE(placer.place({50, 50}, 5, 20, 10).has_value());
    LabelPlacer no_cell({0, 0, 100, 100}, nan);
    EXPECT_TRUE(no_cell.place({50, 50}, 5, 20, 10).has_value());
}

}  // namespace
