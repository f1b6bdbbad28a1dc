#!/usr/bin/env python3
"""Renders a map written by worldexport --format svg to PNG with rsvg-convert
and checks that it renders at its size and that the pixels at the centres of
the named stations' symbols show the symbols, not the map's background.

    map_render_test.py RSVG_CONVERT MAP.SVG IDENT...

The PNG is decoded with zlib alone (tests/support/png.py), so nothing beyond
Python itself is needed.
"""
import collections
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from png import decode_png  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"


def main():
    rsvg, svg_path, idents = sys.argv[1], sys.argv[2], sys.argv[3:]
    root = ET.parse(svg_path).getroot()
    # The sheet's size in millimetres; the drawing's in its viewBox, which
    # rsvg-convert renders at one pixel a unit.
    _, _, width, height = map(float, root.get("viewBox").split())
    frame = root.find(".//%srect[@id='frame']" % SVG)
    stations = {}
    for group in root.find(".//%sg[@id='stations']" % SVG):
        # The identifier, from the title's first line "NAME (IDENT)": a
        # station may have no label.
        first_line = group.find(SVG + "title").text.split("\n")[0]
        label = first_line[first_line.rfind("(") + 1:-1]
        x, y = map(float, re.fullmatch(r"translate\(([-\d.]+),([-\d.]+)\)", group.get("transform")).groups())
        stations[label] = (group.get("class"), x, y)

    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        subprocess.run([rsvg, "--format=png", "-o", png.name, svg_path], check=True)
        w, h, channels, rows = decode_png(open(png.name, "rb").read())
    failures = []
    if (w, h) != (math.ceil(width), math.ceil(height)):
        failures.append("rendered %dx%d, the map is %sx%s" % (w, h, width, height))

    def pixel(x, y):
        line = rows[int(y)]
        return tuple(line[int(x) * channels:int(x) * channels + 3])

    # The background is the colour most of the frame shows.
    fx, fy = float(frame.get("x")), float(frame.get("y"))
    fw, fh = float(frame.get("width")), float(frame.get("height"))
    seen = collections.Counter(pixel(x, y) for y in range(int(fy) + 2, int(fy + fh) - 2, 3)
                               for x in range(int(fx) + 2, int(fx + fw) - 2, 3))
    background = seen.most_common(1)[0][0]

    def distance(a, b):
        return math.sqrt(sum((p - q) ** 2 for p, q in zip(a, b)))

    for ident in idents:
        if ident not in stations:
            failures.append("no station %s on the map" % ident)
            continue
        kind, x, y = stations[ident]
        colour = pixel(x, y)
        print("%s (%s) at %.2f,%.2f: pixel %s, background %s" % (ident, kind, x, y, colour, background))
        if distance(colour, background) < 100 or distance(colour, (255, 255, 255)) < 100:
            failures.append("%s: pixel %s at its symbol's centre is background" % (ident, colour))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
