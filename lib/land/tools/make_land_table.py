#!/usr/bin/python3
"""Writes land_table.cpp to standard output: the land polygons of Natural
Earth at 1:110m and 1:50m, from the TopoJSON files land-110m.json and
land-50m.json of the npm package world-atlas (a redistribution of Natural
Earth's public-domain data under the ISC licence, see ../data/); or, given
10m after the folder, land_10m_table.cpp from land-10m.json, the land fine
enough for small islands that worldcheck's at-sea check measures against
(a table of its own, so that only a program that asks for it holds it).

    npm install world-atlas        # in any folder
    /usr/bin/python3 lib/land/tools/make_land_table.py \\
        node_modules/world-atlas > lib/land/src/land_table.cpp
    /usr/bin/python3 lib/land/tools/make_land_table.py \\
        node_modules/world-atlas 10m > lib/land/src/land_10m_table.cpp

TopoJSON stores each polygon ring as a list of arcs shared between rings.
An arc is a line of positions on a grid of integers: the first position
absolute, each next one the difference from the one before; the grid maps
to degrees through the file's transform (longitude = x * scale[0] +
translate[0], likewise latitude). A ring names its arcs by index, ~i (that
is -i - 1) for arc i walked backwards; consecutive arcs share their end
point, and the last point of a ring repeats the first.

The file's rings are drawn on the sphere: a coast that crosses the
antimeridian (Chukotka, Fiji, Antarctica) steps from about 180 to -180
degrees and goes on there, which a flat map would draw as a line across the
world. The generator cuts such rings into flat pieces within -180 to 180:
it unrolls a ring's longitudes so that no step is longer than half the
world, closes a ring that goes once round a pole (Antarctica) along that
pole, and cuts the unrolled ring at every multiple of 360 degrees, moving
each piece back by its multiple. A cut point gets the grid's nearest
latitude. A ring whose points all share one latitude encloses nothing and
is left out (the 1:50m file has one, along -89.999).

The table keeps the file's own grid, so it loses nothing: each ring is its
points as grid integers, the first one as the difference from (0, 0) and
each next one as the difference from the one before, the closing repeat of
the first point left out. A difference d is written zig-zag (2d for d >= 0,
-2d - 1 for d < 0) in groups of five bits, lowest first, each group a
character '?' + group, with 32 added to every group but the last of a
number: the characters run from '?' to '~', all printable, and most
differences take one or two of them. Each ring also carries its bounds on
the grid, so that a clipper skips rings far from its view without decoding
them.

Only the standard library is used, so that Debian's python3 runs it.
"""

import json
import math
import os
import sys
from fractions import Fraction

TABLES = {None: (("110m", "kCoarseRings"), ("50m", "kFineRings")), "10m": (("10m", "kFinestRings"),)}
LINE_WIDTH = 100
CHUNK = 65535


def rings_of(topology):
    """The rings of the file's land object, each a list of (x, y) grid
    integers without the closing repeat of the first point."""
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)

    def walk(index):
        return arcs[index] if index >= 0 else arcs[~index][::-1]

    def polygons(geometry):
        kind = geometry["type"]
        if kind == "Polygon":
            yield geometry["arcs"]
        elif kind == "MultiPolygon":
            yield from geometry["arcs"]
        elif kind == "GeometryCollection":
            for g in geometry["geometries"]:
                yield from polygons(g)
        else:
            raise ValueError("unexpected geometry " + kind)

    rings = []
    for polygon in polygons(topology["objects"]["land"]):
        for ring_arcs in polygon:
            points = []
            for index in ring_arcs:
                arc = walk(index)
                if points:
                    if points[-1] != arc[0]:
                        raise ValueError("arcs of a ring do not join")
                    arc = arc[1:]
                points.extend(arc)
            if points[0] != points[-1]:
                raise ValueError("ring not closed")
            points.pop()
            if len(points) < 3:
                continue  # a sliver that encloses nothing (the 1:10m file has a few)
            rings.append(points)
    return rings


def unrolled(points, period):
    """The ring with each step shortened to at most half the period, and
    how many times it went round: 0, or +-1 for a ring about a pole."""
    out = [points[0]]
    for x, y in points[1:]:
        px = out[-1][0]
        step = (x - px + period // 2) % period - period // 2
        out.append((px + step, y))
    first, last = out[0], out[-1]
    closing = ((first[0] - last[0]) + period // 2) % period - period // 2
    turns = (last[0] + closing - first[0]) // period
    return out, turns


def cut_at(a, b, x):
    """The point where the step a-b meets the meridian x, its latitude on
    the grid."""
    (x0, y0), (x1, y1) = a, b
    return (x, y0 + round(Fraction((y1 - y0) * (x - x0), x1 - x0)))


def strip_of(ring, low, high):
    """The ring cut to low <= x <= high, one side after the other."""
    for inside, edge in ((lambda p: p[0] >= low, low), (lambda p: p[0] <= high, high)):
        if not ring:
            return ring
        out = []
        previous = ring[-1]
        for p in ring:
            if inside(p) != inside(previous):
                out.append(cut_at(previous, p, edge))
            if inside(p):
                out.append(p)
            previous = p
        ring = out
    return ring


def without_repeats(ring):
    return [p for i, p in enumerate(ring) if p != ring[i - 1]]


def twice_area(ring):
    return sum((ring[i - 1][0] - p[0]) * (ring[i - 1][1] + p[1]) for i, p in enumerate(ring))


def flat_pieces(points, period, south_pole_y, north_pole_y):
    """The ring as flat rings within 0..period on the grid."""
    if len({y for _, y in points}) == 1:
        return []
    ring, turns = unrolled(points, period)
    if turns:
        first, last = ring[0], ring[-1]
        mean_y = sum(y for _, y in ring) / len(ring)
        pole = south_pole_y if mean_y < (south_pole_y + north_pole_y) / 2 else north_pole_y
        end_x = first[0] + turns * period
        ring = ring + [(end_x, first[1]), (end_x, pole), (first[0], pole)]
    low = min(x for x, _ in ring)
    high = max(x for x, _ in ring)
    pieces = []
    for k in range(low // period, -(-high // period)):
        piece = without_repeats(strip_of(ring, k * period, (k + 1) * period))
        if len(piece) >= 3 and twice_area(piece) != 0:
            pieces.append([(x - k * period, y) for x, y in piece])
    return pieces


def encode_number(d):
    z = 2 * d if d >= 0 else -2 * d - 1
    out = []
    while z >= 32:
        out.append(chr(63 + 32 + (z & 31)))
        z >>= 5
    out.append(chr(63 + z))
    return "".join(out)


def encode_ring(points):
    out = []
    px = py = 0
    for x, y in points:
        out.append(encode_number(x - px))
        out.append(encode_number(y - py))
        px, py = x, y
    return "".join(out)


def literal_lines(codes):
    for start in range(0, len(codes), LINE_WIDTH):
        piece = codes[start:start + LINE_WIDTH].replace("\\", "\\\\")
        yield '    "' + piece + '"\n'


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] not in TABLES):
        sys.stderr.write("usage: make_land_table.py WORLD_ATLAS_DIR [10m]\n")
        return 2
    folder = argv[1]
    scales = TABLES[argv[2] if len(argv) == 3 else None]
    with open(os.path.join(folder, "package.json"), encoding="utf-8") as f:
        version = json.load(f)["version"]
    out = sys.stdout
    files = " and ".join("land-" + name + ".json" for name, _ in scales)
    out.write("// Generated by make_land_table.py from the " + files + "\n"
              "// of world-atlas " + version + " (Natural Earth land, public domain); do not edit.\n"
              "#include \"land_table.hpp\"\n\n"
              "namespace land::detail {\n")
    for name, scale_name in scales:
        with open(os.path.join(folder, "land-" + name + ".json"), encoding="utf-8") as f:
            topology = json.load(f)
        transform = topology["transform"]
        lon_step, lat_step = transform["scale"]
        west_edge, south_edge = transform["translate"]
        period = round(360 / lon_step)
        if west_edge != -180 or abs(period * lon_step - 360) > 1e-9:
            raise ValueError("the grid does not span the world's longitudes")
        # The poles on the grid, on the globe's side of +-90 degrees.
        south_pole_y = math.ceil((-90 - south_edge) / lat_step)
        north_pole_y = math.floor((90 - south_edge) / lat_step)
        rings = [piece for points in rings_of(topology)
                 for piece in flat_pieces(points, period, south_pole_y, north_pole_y)]
        # The characters go into string literals of at most CHUNK each (the
        # length every compiler must take), a ring never split between two.
        chunks = [[]]
        chunk_size = 0
        entries = []
        for points in rings:
            code = encode_ring(points)
            # A ring longer than a chunk (the coasts of Eurasia and of
            # Antarctica at 1:10m) has a literal of its own; the compilers
            # the project is built with take far longer ones.
            if chunk_size > 0 and chunk_size + len(code) > CHUNK:
                chunks.append([])
                chunk_size = 0
            xs = [p[0] for p in points]
            ys = [p[1] for p in points]
            entries.append((len(chunks) - 1, chunk_size, len(code), len(points), min(xs), min(ys), max(xs),
                            max(ys)))
            chunks[-1].append(code)
            chunk_size += len(code)
        point_total = sum(len(r) for r in rings)
        out.write("\n// 1:" + name + ": " + str(len(rings)) + " rings, " + str(point_total) + " points, "
                  + str(sum(len(c) for chunk in chunks for c in chunk)) + " characters of differences.\n")
        for number, chunk in enumerate(chunks):
            out.write("const char kLand" + name + "Codes" + str(number) + "[] =\n")
            out.writelines(literal_lines("".join(chunk)))
            out.write("    ;\n")
        out.write("\n")
        out.write("const LandGrid kLand" + name + "Grid = {" + repr(float(transform["scale"][0])) + ", "
                  + repr(float(transform["scale"][1])) + ", " + repr(float(transform["translate"][0])) + ", "
                  + repr(float(transform["translate"][1])) + "};\n\n")
        out.write("const LandRing kLand" + name + "Rings[" + str(len(rings)) + "] = {\n")
        for chunk, offset, size, count, x0, y0, x1, y1 in entries:
            out.write("    {&kLand" + name + "Grid, kLand" + name + "Codes" + str(chunk) + " + " + str(offset) + ", "
                      + str(size)
                      + ", " + str(count) + ", {" + ", ".join(str(v) for v in (x0, y0, x1, y1)) + "}},\n")
        out.write("};\n\n")
        out.write("const std::span<const LandRing> " + scale_name + "{kLand" + name + "Rings};\n")
    out.write("\n}  // namespace land::detail\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
