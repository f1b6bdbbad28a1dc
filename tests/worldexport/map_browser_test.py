#!/usr/bin/python3
"""The print map as Chromium draws it, read back through WebDriver:

- on the sample (WORLD3.SCX) and on a clustered world of 3,000 stations
  (make_world clustered), at A4 and A2: no two labels' boxes overlap, no
  label covers a station's symbol (its hexagon or circle, its course line)
  and no label crosses the frame; the boxes are the browser's getBBox(),
  mapped to the sheet by getCTM();
- on a world of stations at known places (map_places_world): the stations
  on land lie inside the land's fill (isPointInFill) and those at sea
  outside it;
- with --bbox 170,-50,-170,-30: only the two stations inside, the one east
  of 180 drawn east of the other, each on land or at sea as it should be;
- the Europe box (--bbox -10,35,30,60) of a clustered world of 21,000
  stations, some 1,580 of them inside, at A4 and A2: no two stations drawn
  with their full symbols share more than half of the smaller symbol's area
  (a VOR and an NDB on one site share one symbol by design), the labels as
  above, and everything inside the frame clipped to it: the land, borders,
  graticule, dots and stations lie in the frame's clip, and a point just
  outside the frame on a station's symbol at its edge hits no symbol.

    map_browser_test.py WORLDEXPORT MAKE_WORLD MAP_PLACES_WORLD EXAMPLES_DIR

Exits 77 (skipped) when Chromium, chromedriver or selenium is missing.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import browser  # noqa: E402

SKIP = 77
# Shapes that overlap by less than this (in units of the sheet) only touch:
# the document rounds its numbers to a hundredth.
TOUCH = 0.02

# Everything the checks need, from the browser: per station its symbols and
# its label, as boxes on the sheet; the frame; the land path.
COLLECT = r"""
const svg = document.documentElement;
function box(el) {
  const b = el.getBBox(), m = el.getCTM();
  const p = [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height], [b.x + b.width, b.y + b.height]]
    .map(([x, y]) => [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f]);
  const xs = p.map(q => q[0]), ys = p.map(q => q[1]);
  return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
}
function point(el, x, y) {
  const m = el.getCTM();
  return [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f];
}
const stations = [];
for (const g of document.querySelectorAll('#stations > g')) {
  const s = {kind: g.getAttribute('class'), title: g.querySelector('title').textContent, symbols: [], lines: []};
  for (const el of g.querySelectorAll(':scope > path, :scope > circle')) s.symbols.push(box(el));
  for (const el of g.querySelectorAll(':scope > line')) {
    s.lines.push([point(el, el.x1.baseVal.value, el.y1.baseVal.value), point(el, el.x2.baseVal.value, el.y2.baseVal.value)]);
  }
  const text = g.querySelector(':scope > text');
  if (text) { s.label = box(text); s.text = text.textContent; }
  const c = point(g, 0, 0);
  s.x = c[0]; s.y = c[1];
  stations.push(s);
}
const frame = document.getElementById('frame');
const land = document.querySelector('path.land');
const onLand = stations.map(s => {
  if (!land) return false;
  const inv = land.getCTM().inverse();
  const p = new DOMPoint(s.x, s.y).matrixTransform(inv);
  return land.isPointInFill(p);
});
return {stations: stations, frame: frame ? box(frame) : null, onLand: onLand,
        width: svg.width.baseVal.valueInSpecifiedUnits, unit: svg.width.baseVal.unitType};
"""

# What inside the frame is clipped, and to what: per part of the map, the
# box of the clip path's shape that applies to it (none when not clipped).
CLIPPED = r"""
function clipOf(el) {
  for (let e = el; e && e !== document.documentElement; e = e.parentElement) {
    const c = e.getAttribute('clip-path');
    if (!c) continue;
    const clip = document.getElementById(c.replace(/^url\(#/, '').replace(/\)$/, ''));
    if (!clip || clip.tagName !== 'clipPath') return null;
    const shape = clip.firstElementChild;
    const b = shape.getBBox();
    return [b.x, b.y, b.x + b.width, b.y + b.height];
  }
  return null;
}
const parts = {};
for (const [name, selector] of [['land', 'path.land'], ['border', 'path.border'], ['graticule', '#graticule'],
                                ['density', '#density'], ['stations', '#stations']]) {
  const el = document.querySelector(selector);
  parts[name] = el ? {present: true, clip: clipOf(el)} : {present: false};
}
return parts;
"""

# Whether the point just outside the frame's edge, level with a station's
# centre that lies nearer the edge than its symbol's radius, hits that
# symbol: it should not, once clipped. Returns how many were tried and the
# titles of those hit.
EDGE_HITS = r"""
function page(el) {
  const r = el.getBoundingClientRect();
  return {left: r.left + window.scrollX, top: r.top + window.scrollY,
          right: r.right + window.scrollX, bottom: r.bottom + window.scrollY};
}
const frame = page(document.getElementById('frame'));
let tried = 0;
const hit = [];
for (const g of document.querySelectorAll('#stations > g')) {
  if (g.getAttribute('class').includes('dot')) continue;
  const r = page(g.querySelector(':scope > path, :scope > circle'));
  const cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, radius = (r.right - r.left) / 2;
  const points = [];
  if (cx - frame.left < radius - 1.5) points.push([frame.left - 0.5, cy]);
  if (frame.right - cx < radius - 1.5) points.push([frame.right + 0.5, cy]);
  if (cy - frame.top < radius - 1.5) points.push([cx, frame.top - 0.5]);
  if (frame.bottom - cy < radius - 1.5) points.push([cx, frame.bottom + 0.5]);
  for (const [x, y] of points) {
    window.scrollTo(Math.max(0, x - 200), Math.max(0, y - 200));
    ++tried;
    const at = document.elementFromPoint(x - window.scrollX, y - window.scrollY);
    if (at && g.contains(at)) hit.push(g.querySelector('title').textContent.split('\n')[0]);
  }
}
window.scrollTo(0, 0);
return {tried: tried, hit: hit};
"""


def shared_area(a, b):
    """The area two discs (x, y, r) share."""
    d = math.hypot(a[0] - b[0], a[1] - b[1])
    ra, rb = a[2], b[2]
    if d >= ra + rb:
        return 0.0
    if d <= abs(ra - rb):
        return math.pi * min(ra, rb) ** 2
    alpha = math.acos(max(-1.0, min(1.0, (d * d + ra * ra - rb * rb) / (2 * d * ra))))
    beta = math.acos(max(-1.0, min(1.0, (d * d + rb * rb - ra * ra) / (2 * d * rb))))
    return ra * ra * (alpha - math.sin(2 * alpha) / 2) + rb * rb * (beta - math.sin(2 * beta) / 2)


def check_symbols(name, data):
    """No two full symbols sharing more than half of the smaller one's area:
    each symbol as the disc round its largest shape (the hexagon, the
    circle, the site's disc), as the browser lays it out. A site's disc and
    the VOR drawn on it are one symbol."""
    failures = []
    discs = []
    for s in data["stations"]:
        if "dot" in s["kind"] or not s["symbols"]:
            continue
        b = max(s["symbols"], key=lambda b: (b[2] - b[0]) * (b[3] - b[1]))
        discs.append(((b[0] + b[2]) / 2, (b[1] + b[3]) / 2, max(b[2] - b[0], b[3] - b[1]) / 2,
                      "site" in s["kind"], s["title"].split("\n")[0]))
    cell = 20.0
    buckets = {}
    for i, d in enumerate(discs):
        buckets.setdefault((int(d[0] // cell), int(d[1] // cell)), []).append(i)
    worst = 0.0
    for i, a in enumerate(discs):
        cx, cy = int(a[0] // cell), int(a[1] // cell)
        for gx in (cx - 1, cx, cx + 1):
            for gy in (cy - 1, cy, cy + 1):
                for j in buckets.get((gx, gy), []):
                    if j <= i:
                        continue
                    b = discs[j]
                    if (a[3] or b[3]) and math.hypot(a[0] - b[0], a[1] - b[1]) < 0.05:
                        continue  # the site's disc and its VOR
                    share = shared_area(a, b) / (math.pi * min(a[2], b[2]) ** 2)
                    worst = max(worst, share)
                    if share > 0.5 + 0.01:
                        failures.append("%s: the symbols of %s and %s share %.0f%% of the smaller"
                                        % (name, a[4], b[4], 100 * share))
    print("%s: %d full symbols, the most two share is %.0f%% of the smaller" % (name, len(discs), 100 * worst))
    return failures


def check_clip(name, data, parts, edges):
    failures = []
    f = data["frame"]
    for part, info in parts.items():
        if not info["present"]:
            if part in ("land", "stations", "graticule"):
                failures.append("%s: no %s drawn" % (name, part))
            continue
        clip = info["clip"]
        if clip is None:
            failures.append("%s: the %s is not clipped" % (name, part))
        elif any(abs(clip[k] - f[k]) > TOUCH for k in range(4)):
            failures.append("%s: the %s is clipped to %r, not the frame %r" % (name, part, clip, f))
    if edges["tried"] == 0:
        failures.append("%s: no station's symbol reaches past the frame, nothing to see clipped" % name)
    for title in edges["hit"]:
        failures.append("%s: the symbol of %s is drawn outside the frame" % (name, title))
    print("%s: %d points outside the frame on symbols at its edge, %d hit"
          % (name, edges["tried"], len(edges["hit"])))
    return failures


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def overlap(a, b):
    return a[0] < b[2] - TOUCH and b[0] < a[2] - TOUCH and a[1] < b[3] - TOUCH and b[1] < a[3] - TOUCH


def box_meets_circle(b, cx, cy, r):
    dx = max(b[0] - cx, 0, cx - b[2])
    dy = max(b[1] - cy, 0, cy - b[3])
    return dx * dx + dy * dy < (r - TOUCH) ** 2


def segment_meets_box(p, q, b):
    """Liang-Barsky: whether the segment p-q passes through the box shrunk
    by TOUCH."""
    x0, y0 = p
    dx, dy = q[0] - x0, q[1] - y0
    t0, t1 = 0.0, 1.0
    left, top, right, bottom = b[0] + TOUCH, b[1] + TOUCH, b[2] - TOUCH, b[3] - TOUCH
    for edge_p, edge_q in ((-dx, x0 - left), (dx, right - x0), (-dy, y0 - top), (dy, bottom - y0)):
        if edge_p == 0:
            if edge_q < 0:
                return False
            continue
        t = edge_q / edge_p
        if edge_p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return False
    return True


def check_labels(name, data):
    """Every failure as a line; the counts printed."""
    failures = []
    stations = data["stations"]
    frame = data["frame"]
    labelled = [s for s in stations if "label" in s]
    if not labelled:
        failures.append("%s: no label at all" % name)
    for s in labelled:
        b = s["label"]
        if b[0] < frame[0] - TOUCH or b[1] < frame[1] - TOUCH or b[2] > frame[2] + TOUCH or b[3] > frame[3] + TOUCH:
            failures.append("%s: label %r crosses the frame" % (name, s["text"]))
    # Labels against labels, and against every symbol, in buckets of 50
    # units so that thousands of stations stay quick.
    cell = 50.0
    buckets = {}

    def cells(b):
        for cx in range(int(b[0] // cell), int(b[2] // cell) + 1):
            for cy in range(int(b[1] // cell), int(b[3] // cell) + 1):
                yield (cx, cy)

    for i, s in enumerate(labelled):
        for c in cells(s["label"]):
            buckets.setdefault(c, []).append(i)
    seen = set()
    for c, members in buckets.items():
        for a in range(len(members)):
            for b in range(a + 1, len(members)):
                i, j = members[a], members[b]
                if (i, j) in seen:
                    continue
                seen.add((i, j))
                if overlap(labelled[i]["label"], labelled[j]["label"]):
                    failures.append("%s: labels %r and %r overlap" % (name, labelled[i]["text"], labelled[j]["text"]))
    for s in stations:
        shapes = [(box_meets_circle, ((sb[0] + sb[2]) / 2, (sb[1] + sb[3]) / 2, max(sb[2] - sb[0], sb[3] - sb[1]) / 2))
                  for sb in s["symbols"]]
        near = set()
        for sb in s["symbols"] + [[min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1])]
                                  for p, q in s["lines"]]:
            for c in cells(sb):
                near.update(buckets.get(c, []))
        for i in near:
            label = labelled[i]["label"]
            for test, (cx, cy, r) in shapes:
                if test(label, cx, cy, r):
                    failures.append("%s: label %r covers the symbol of %s" % (name, labelled[i]["text"],
                                                                             s["title"].split("\n")[0]))
            for p, q in s["lines"]:
                if segment_meets_box(p, q, label):
                    failures.append("%s: label %r covers the course line of %s" % (name, labelled[i]["text"],
                                                                                   s["title"].split("\n")[0]))
    print("%s: %d stations, %d labelled, %d left off; %d failures"
          % (name, len(stations), len(labelled), len(stations) - len(labelled), len(failures)))
    return failures


def ident_of(station):
    title = station["title"].split("\n")[0]
    return title[title.rfind("(") + 1:-1]


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    worldexport, make_world, places_world, examples = argv[1:]
    try:
        driver = browser.start_browser()
    except browser.Unavailable as e:
        skip(str(e))

    work = tempfile.mkdtemp(prefix="map-chromium-")
    failures = []
    try:
        clustered = os.path.join(work, "clustered.scx")
        places = os.path.join(work, "places.scx")
        subprocess.run([make_world, "clustered", "3000", clustered], check=True)
        crowded = os.path.join(work, "crowded.scx")
        subprocess.run([make_world, "clustered", "21000", crowded], check=True)
        subprocess.run([places_world, places], check=True)

        def make_map(name, args):
            path = os.path.join(work, name + ".svg")
            with open(path, "wb") as out:
                subprocess.run([worldexport, "--format", "svg"] + args, stdout=out, check=True)
            return path

        maps = {
            "sample A4": make_map("sample", [os.path.join(examples, "WORLD3.SCX")]),
            "sample A2": make_map("sample-a2", ["--paper", "A2", os.path.join(examples, "WORLD3.SCX")]),
            "clustered A4": make_map("clustered", [clustered]),
            "clustered A2": make_map("clustered-a2", ["--paper", "A2", clustered]),
            "places": make_map("places", [places]),
            "places across 180": make_map("places-bbox", ["--bbox", "170,-50,-170,-30", places]),
            "Europe A4": make_map("europe", ["--bbox", "-10,35,30,60", crowded]),
            "Europe A2": make_map("europe-a2", ["--paper", "A2", "--bbox", "-10,35,30,60", crowded]),
        }

        collected = {}
        clipped = {}
        for name, path in maps.items():
            driver.get("file://" + path)
            collected[name] = driver.execute_script(COLLECT)
            if name.startswith("Europe"):
                clipped[name] = (driver.execute_script(CLIPPED), driver.execute_script(EDGE_HITS))

        for name in ("Europe A4", "Europe A2"):
            failures += check_labels(name, collected[name])
            failures += check_symbols(name, collected[name])
            failures += check_clip(name, collected[name], *clipped[name])

        for name in ("sample A4", "sample A2", "clustered A4", "clustered A2"):
            failures += check_labels(name, collected[name])
        for base in ("sample", "clustered"):
            a4 = sum(1 for s in collected[base + " A4"]["stations"] if "label" in s)
            a2 = sum(1 for s in collected[base + " A2"]["stations"] if "label" in s)
            if not a2 > a4:
                failures.append("%s: A2 places %d labels, A4 %d: a larger sheet should place more" % (base, a2, a4))
        # The sheet in millimetres (SVGLength unit type 7).
        if collected["sample A4"]["unit"] != 7 or collected["sample A4"]["width"] != 297:
            failures.append("sample A4: the root's width is not 297mm")

        for name in ("places", "places across 180"):
            data = collected[name]
            for station, on_land in zip(data["stations"], data["onLand"]):
                ident = ident_of(station)
                expected = ident.startswith("L") if ident[0] in "LS" else None
                print("%s: %s at %.1f,%.1f on %s" % (name, ident, station["x"], station["y"],
                                                     "land" if on_land else "sea"))
                if expected is not None and on_land != expected:
                    failures.append("%s: %s should be %s" % (name, ident, "on land" if expected else "at sea"))
        places_all = [ident_of(s) for s in collected["places"]["stations"]]
        if len(places_all) != 18:
            failures.append("places: %d stations drawn, not 18" % len(places_all))
        across = collected["places across 180"]["stations"]
        idents = [ident_of(s) for s in across]
        if idents != ["LCHC", "SPAC"]:
            failures.append("across 180: stations %r, not LCHC and SPAC" % idents)
        elif not across[1]["x"] > across[0]["x"]:
            failures.append("across 180: SPAC (175 W) is not drawn east of LCHC (172.6 E)")
    finally:
        browser.stop_browser(driver)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures[:50]:
        print("FAIL:", failure)
    print("map in Chromium: %s" % ("ok" if not failures else "%d failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
