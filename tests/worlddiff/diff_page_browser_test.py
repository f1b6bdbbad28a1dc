#!/usr/bin/python3
"""The page of worlddiff --format html in a real browser (headless Chromium
through WebDriver):

    diff_page_browser_test.py WORLDDIFF WORLDEXPORT WORLDPATCH MAKE_DIFF_PAGE_WORLDS MAKE_HOSTILE_WORLD [PATTERN...]

A small world and its newer version (make_diff_page_worlds: a VOR renamed,
one moved 20 NM, one removed, one added before the others, an NDB raised,
a placement retexted): every record's state in the table and as its row's
class, the change the review tells in the table, each station drawn in its
state's colour, the moved one's arrow from its old place to its new, the
filter by state with the search and in the URL; and a hostile world and an
edited copy, at a hostile path, whose texts stay text. Exits 77, for CTest
to count the test as skipped, when selenium, chromium or chromedriver is
missing.
"""
import csv
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import browser  # noqa: E402

SKIPPED = 77
WORLDDIFF = WORLDEXPORT = WORLDPATCH = MAKE_DIFF_WORLDS = MAKE_HOSTILE = None
DRIVER = None

# The states' colours on the map, and the arrows', as a user sees them.
STATE_COLOURS = {"unchanged": (0x8c, 0x96, 0xa0), "removed": (0xc8, 0x1e, 0x1e), "added": (0x15, 0x80, 0x3d),
                 "changed": (0xe0, 0x7b, 0x00)}
ARROW_COLOUR = (0x8a, 0x4b, 0x00)
# What make_diff_page_worlds changed, by kind and ident (or text).
EXPECTED_STATES = {
    ("vor", "VAA"): "changed", ("vor", "VBB"): "changed", ("vor", "VCC"): "removed", ("vor", "VDD"): "unchanged",
    ("vor", "VEE"): "added", ("ndb", "NAA"): "changed", ("ndb", "NBB"): "unchanged",
    ("placement", "Welcome to Aldermoor Field"): "unchanged",
    ("placement", "Control tower, BRENTHAVEN; closed Sundays"): "changed",
    ("atis", "ALDERMOOR Information Alpha"): "unchanged",
}


def run(program, args, cwd, stdout=subprocess.PIPE, status=0):
    result = subprocess.run([program] + args, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE)
    assert result.returncode == status, (program, args, result.returncode, result.stderr)
    return result.stdout


def diff_page(cwd, old, new, page):
    with open(os.path.join(cwd, page), "wb") as out:
        run(WORLDDIFF, ["--format", "html", old, new], cwd, stdout=out, status=1)
    return os.path.join(cwd, page)


def review_changes(cwd, old, new):
    """The review's changes, by kind and ident (text for the rest): what
    follows a changed record's head, with an offset that moved first, as
    the page's change column writes it."""
    text = run(WORLDDIFF, [old, new], cwd, status=1).decode("utf-8")
    changes = {}
    for line in text.splitlines():
        if not line.startswith("~ "):
            continue
        head, _, rest = line.partition("): ")
        kind = head.split(" ")[1]
        offsets = head[head.index("(offset ") + len("(offset "):]
        if " -> " in offsets:
            rest = "offset " + offsets + "; " + rest
        changes[(kind, head.split(" ")[2] if kind in ("vor", "ndb") else len(changes))] = rest
    return changes


class DiffPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="diff-page-")
        run(MAKE_DIFF_WORLDS, ["old.scx", "new.scx"], cls.tmp)
        cls.page = diff_page(cls.tmp, "old.scx", "new.scx", "page.html")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def open_page(self, page, fragment=""):
        DRIVER.get("about:blank")
        DRIVER.get_log("browser")
        DRIVER.get(browser.file_url(page) + fragment)
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))

    def wait_for(self, condition, timeout=30):
        return browser.wait_until(condition, timeout)

    def rows(self):
        """The table's rows: each its classes and its cells by column."""
        return DRIVER.execute_script("""
            var keys = Array.prototype.map.call(document.querySelectorAll('#records thead th'),
                function (th) { return th.textContent.replace(/ [\\u25b2\\u25bc]$/, ''); });
            return Array.prototype.map.call(document.querySelectorAll('#records tbody tr.row'), function (tr) {
              var cells = {};
              Array.prototype.forEach.call(tr.cells, function (td, i) { cells[keys[i]] = td.textContent; });
              return { classes: tr.className.split(' '), cells: cells, record: Number(tr.dataset.record) };
            });""")

    def record_key(self, cells):
        station = cells["kind"] in ("vor", "ndb")
        return (cells["kind"], cells["ident"] if station else cells["text"])

    def full_text(self, record, field):
        """A value as the details show it, whole (a cell may be cut short)."""
        DRIVER.execute_script("arguments[0].click()", DRIVER.find_element(
            "css selector", "#records tbody tr.row[data-record='%d']" % record))
        return self.wait_for(lambda: DRIVER.execute_script(
            "var d = document.querySelector('#details dl[data-record=\"%d\"] dd[data-field=\"%s\"]');"
            "return d ? [d.textContent] : null" % (record, field)))[0]

    def screen_point(self, lon, lat):
        """A place on the map in CSS pixels, from the box in sight."""
        box = DRIVER.execute_script("return window.pageVisibleBox()")
        size = DRIVER.execute_script("var m = document.getElementById('map'); return [m.clientWidth, m.clientHeight]")
        def y(latitude):  # Web Mercator, as the page projects
            return math.log(math.tan(math.pi / 4 + math.radians(latitude) / 2))
        return ((lon - box["west"]) / (box["east"] - box["west"]) * size[0],
                (y(box["north"]) - y(lat)) / (y(box["north"]) - y(box["south"])) * size[1])

    def station_pixels(self, x, y, radius):
        """The station layer's pixels about (x, y), as (dx, dy, r, g, b, a)."""
        return DRIVER.execute_script("""
            var c = document.getElementById('station-layer'), r = window.devicePixelRatio || 1;
            var x = Math.round(arguments[0] * r), y = Math.round(arguments[1] * r), n = arguments[2];
            var d = c.getContext('2d').getImageData(x - n, y - n, 2 * n + 1, 2 * n + 1).data, out = [];
            for (var dy = -n; dy <= n; dy++) for (var dx = -n; dx <= n; dx++) {
              var at = ((dy + n) * (2 * n + 1) + dx + n) * 4;
              out.push([dx, dy, d[at], d[at + 1], d[at + 2], d[at + 3]]);
            }
            return out;""", x, y, radius)

    @staticmethod
    def near(pixel, colour, tolerance=40, alpha=255):
        return pixel[5] >= alpha and all(abs(pixel[2 + k] - colour[k]) <= tolerance for k in range(3))

    def test_every_record_has_its_state_and_the_review_s_change(self):
        self.open_page(self.page)
        self.assertEqual([e for e in DRIVER.get_log("browser") if e["level"] in ("SEVERE", "WARNING")], [])
        self.assertEqual(DRIVER.find_element("id", "title").text,
                         "old.scx \u2192 new.scx: 4 changed, 1 added, 1 removed, 4 unchanged")
        self.assertEqual(DRIVER.title, "Changes old.scx \u2192 new.scx")
        rows = self.rows()
        self.assertEqual({self.record_key(r["cells"]): r["cells"]["state"] for r in rows}, EXPECTED_STATES)
        for row in rows:
            self.assertIn("state-" + row["cells"]["state"], row["classes"])
        # Removed records show OLD's values and file, the others NEW's.
        by_key = {self.record_key(r["cells"]): r for r in rows}
        self.assertEqual(by_key[("vor", "VCC")]["cells"]["file"], "old.scx")
        self.assertEqual(by_key[("vor", "VAA")]["cells"]["name"], "ALDERMORE")
        self.assertEqual(by_key[("vor", "VEE")]["cells"]["file"], "new.scx")
        # The change column says what the review says, the offset included.
        review = review_changes(self.tmp, "old.scx", "new.scx")
        shown = {}
        for row in rows:
            if row["cells"]["state"] != "changed":
                self.assertEqual(row["cells"]["change"], "")
                continue
            kind = row["cells"]["kind"]
            key = (kind, row["cells"]["ident"] if kind in ("vor", "ndb") else len(shown))
            shown[key] = self.full_text(row["record"], "change")
        self.assertEqual(shown, review)
        self.assertIn("offset 133 -> 177; name \"ALDERMOOR\" -> \"ALDERMORE\"", shown[("vor", "VAA")])
        self.assertIn("(moved 20.0 NM)", shown[("vor", "VBB")])

    def test_stations_are_drawn_in_their_state_s_colour(self):
        self.open_page(self.page)
        positions = DRIVER.execute_script("""
            var d = JSON.parse(document.getElementById('data').textContent), out = [];
            for (var i = 0; i < d.kind.length; i++)
              if (d.latitude_deg[i] !== null) out.push([d.ident[i], d.state[i], d.longitude_deg[i], d.latitude_deg[i]]);
            return out;""")
        self.assertEqual(len(positions), 7)
        # A review of few changes opens fitted to them: every station that
        # changed in sight, the unchanged one (VDD, far off) not.
        size = DRIVER.execute_script("var m = document.getElementById('map'); return [m.clientWidth, m.clientHeight]")
        for ident, state, lon, lat in positions:
            x, y = self.screen_point(lon, lat)
            if state != "unchanged" or ident == "VDD":
                self.assertEqual(0 <= x <= size[0] and 0 <= y <= size[1], state != "unchanged", (ident, state, x, y))
        # Fit with no search shows them all.
        DRIVER.find_element("id", "fit").click()
        for ident, state, lon, lat in positions:
            x, y = self.screen_point(lon, lat)
            centre = [p for p in self.station_pixels(x, y, 1)]
            self.assertTrue(any(self.near(p, STATE_COLOURS[state]) for p in centre), (ident, state, centre))
            for other, colour in STATE_COLOURS.items():
                if other != state:
                    self.assertFalse(any(self.near(p, colour, 20) for p in centre), (ident, state, other))

    def test_the_tooltip_tells_the_change(self):
        from selenium.webdriver.common.action_chains import ActionChains
        self.open_page(self.page)
        review = review_changes(self.tmp, "old.scx", "new.scx")
        drawn = DRIVER.execute_script("return window.worldPage.drawn()")
        size = DRIVER.execute_script("var m = document.getElementById('map'); return [m.clientWidth, m.clientHeight]")
        for ident, state, change in (("NAA", "changed", review[("ndb", "NAA")]), ("VEE", "added", None),
                                     ("NBB", "unchanged", None)):
            with self.subTest(ident=ident):
                symbol = next(s for s in drawn["symbols"] if s["ident"] == ident)
                ActionChains(DRIVER).move_to_element_with_offset(
                    DRIVER.find_element("id", "map"), int(symbol["x"] - size[0] / 2), int(symbol["y"] - size[1] / 2)).perform()
                self.wait_for(lambda: DRIVER.find_element("id", "tooltip").is_displayed())
                self.assertTrue(DRIVER.find_element("id", "tooltip").text.startswith(ident + " "))
                more = DRIVER.execute_script("var m = document.querySelector('#tooltip .more'); return m && m.textContent")
                self.assertEqual(more, None if state == "unchanged" else state + (": " + change if change else ""))

    def arrow_counts(self, old, new):
        """The arrow's pixels across the line near its head and near its
        tail, and at its middle."""
        x0, y0 = self.screen_point(*old)
        x1, y1 = self.screen_point(*new)
        length = math.hypot(x1 - x0, y1 - y0)
        ux, uy = (x1 - x0) / length, (y1 - y0) / length
        tip = (x1 - 6 * ux, y1 - 6 * uy)

        def across(px, py):
            n = 0
            for k in range(-8, 9):
                pixels = self.station_pixels(px - k * uy, py + k * ux, 0)
                # A line 1.5 pixels wide covers no pixel whole.
                n += any(self.near(p, ARROW_COLOUR, 30, alpha=128) for p in pixels)
            return n
        return (across(tip[0] - 6 * ux, tip[1] - 6 * uy), across(x0 + 8 * ux, y0 + 8 * uy),
                across((x0 + x1) / 2, (y0 + y1) / 2))

    def test_a_moved_station_is_an_arrow_from_its_old_place_to_its_new(self):
        old, new = (8, 51), (8, 51 + 20.0 / 60)
        # Zoomed in on the station, so that the arrow is long.
        self.open_page(self.page, "#lon=8&lat=51.16&z=8.5")
        self.assertEqual(DRIVER.execute_script("return window.pageArrows()"), 1)
        head, tail, middle = self.arrow_counts(old, new)
        self.assertGreaterEqual(head, 5)
        self.assertIn(tail, (1, 2, 3))
        self.assertGreaterEqual(middle, 1)
        # The station's state hidden, its arrow goes with it.
        DRIVER.find_element("css selector", "#states input[value=changed]").click()
        self.wait_for(lambda: "hidestate=changed" in DRIVER.current_url)
        self.assertEqual(self.arrow_counts(old, new), (0, 0, 0))

    def labels_by_ident(self):
        drawn = DRIVER.execute_script("return window.worldPage.drawn()")
        return {drawn["symbols"][label["of"]]["ident"]: label["text"] for label in drawn["labels"]}

    def test_a_changed_station_s_label_says_what_changed(self):
        # The review's worlds: a VOR moved 20 NM, an NDB raised, a VOR
        # renamed; then OLD against a copy with a VOR's ident and an NDB's
        # frequency edited (worldpatch): each ident or frequency as
        # old -> new, the rest of a change by its distance or its field's name.
        # The unchanged, added and removed keep their ident and frequency.
        self.open_page(self.page)
        labels = self.labels_by_ident()
        for ident, text in (("VBB", "VBB 108.00, moved 20.0 NM"), ("NAA", "NAA 344.5, elevation"),
                            ("VAA", "VAA 108.00, name"), ("VEE", "VEE 108.00"), ("VCC", "VCC 108.00"),
                            ("NBB", "NBB 344.5")):
            with self.subTest(ident=ident):
                self.assertEqual(labels.get(ident), text, labels)
        rows = list(csv.reader(io.StringIO(run(WORLDEXPORT, ["old.scx"], self.tmp).decode("utf-8"))))
        at = {name: rows[0].index(name) for name in ("offset", "kind", "ident")}
        offset_of = {row[at["ident"]]: row[at["offset"]] for row in rows[1:] if row[at["kind"]] in ("vor", "ndb")}
        edits = os.path.join(self.tmp, "idents.csv")
        with open(edits, "w", newline="", encoding="utf-8") as out:
            writer = csv.writer(out)
            writer.writerow(["offset", "kind", "ident", "frequency_khz"])
            writer.writerow([offset_of["VDD"], "vor", "VDX", ""])
            writer.writerow([offset_of["NBB"], "ndb", "NBB", "351"])
        run(WORLDPATCH, ["-o", "edited.scx", "old.scx", edits], self.tmp)
        self.open_page(diff_page(self.tmp, "old.scx", "edited.scx", "edited.html"))
        labels = self.labels_by_ident()
        self.assertEqual(labels.get("VDX"), "VDD\u2192VDX 108.00", labels)
        self.assertEqual(labels.get("NBB"), "NBB 344.5\u2192351", labels)
        self.assertEqual(labels.get("VAA"), "VAA 108.00", labels)

    def test_the_states_filter_with_the_search_and_stay_in_the_url(self):
        self.open_page(self.page)
        DRIVER.find_element("css selector", "#states input[value=unchanged]").click()
        self.wait_for(lambda: "hidestate=unchanged" in DRIVER.current_url)
        self.assertEqual(DRIVER.find_element("id", "count").text, "6 of 10 records")
        self.assertNotIn("unchanged", [r["cells"]["state"] for r in self.rows()])
        search = DRIVER.find_element("id", "search")
        search.send_keys("BRENTHAVEN")
        self.wait_for(lambda: DRIVER.find_element("id", "count").text == "2 of 10 records")
        self.assertEqual(sorted(self.record_key(r["cells"]) for r in self.rows()),
                         [("placement", "Control tower, BRENTHAVEN; closed Sundays"), ("vor", "VBB")])
        # A reload keeps the states, the search and the boxes.
        url = self.wait_for(lambda: "q=BRENTHAVEN" in DRIVER.current_url and DRIVER.current_url)
        self.open_page(self.page, url[url.index("#"):])
        self.assertEqual(DRIVER.find_element("id", "count").text, "2 of 10 records")
        self.assertFalse(DRIVER.find_element("css selector", "#states input[value=unchanged]").is_selected())
        self.assertTrue(DRIVER.find_element("css selector", "#states input[value=added]").is_selected())
        DRIVER.find_element("css selector", "#states input[value=unchanged]").click()
        self.wait_for(lambda: DRIVER.find_element("id", "count").text == "3 of 10 records")

    def test_hostile_texts_and_paths_show_as_text_and_run_nothing(self):
        tmp = tempfile.mkdtemp(prefix="diff-page-hostile-")
        try:
            old = "<img src=x onerror=alert(9)>.scx"
            new = "<b>&amp;\"<i>.scx"
            run(MAKE_HOSTILE, [old], tmp)
            rows = list(csv.reader(io.StringIO(run(WORLDEXPORT, ["--format", "csv", old], tmp).decode("utf-8"),
                                               newline="")))
            vor = next(r for r in rows[1:] if r[1] == "vor")
            placement = next(r for r in rows[1:] if r[1] == "placement")
            hostile = "</script><svg/onload=7>"
            with open(os.path.join(tmp, "edits.csv"), "w", newline="") as f:
                f.write("offset,kind,name,text\r\n%s,vor,\"%s\",\r\n%s,placement,,\"%s\"\r\n"
                        % (vor[2], hostile, placement[2], hostile + " <!--"))
            run(WORLDPATCH, ["-o", new, old, "edits.csv"], tmp)
            page = diff_page(tmp, old, new, "page.html")
            self.open_page(page)
            DRIVER.execute_script("""
                window.reached = [];
                ['alert', 'confirm', 'prompt'].forEach(function (name) {
                  window[name] = function (m) { window.reached.push(name + ':' + m); };
                });""")
            self.assertEqual(DRIVER.title, "Changes %s \u2192 %s" % (old, new))
            self.assertTrue(DRIVER.find_element("id", "title").text.startswith("%s \u2192 %s: 2 changed" % (old, new)))
            shown = self.rows()
            changed = [r for r in shown if r["cells"]["state"] == "changed"]
            self.assertEqual(len(changed), 2)
            review = review_changes(tmp, old, new)
            texts = sorted(self.full_text(r["record"], "change") for r in changed)
            self.assertEqual(texts, sorted(review.values()))
            self.assertTrue(any(hostile in t for t in texts))
            self.assertEqual([r["cells"]["name"] for r in shown if r["cells"]["ident"] == vor[3]], [hostile])
            # Nothing but the page's own elements, and nothing run.
            self.assertEqual(DRIVER.execute_script(
                "return document.querySelectorAll('script').length + ':' +"
                " document.querySelectorAll('img, svg, iframe, b').length"), "2:0")
            self.assertEqual(DRIVER.execute_script("return window.reached"), [])
            self.assertEqual([e for e in DRIVER.get_log("browser") if e["level"] == "SEVERE"], [])
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


def main():
    global WORLDDIFF, WORLDEXPORT, WORLDPATCH, MAKE_DIFF_WORLDS, MAKE_HOSTILE, DRIVER
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    WORLDDIFF, WORLDEXPORT, WORLDPATCH, MAKE_DIFF_WORLDS, MAKE_HOSTILE = (os.path.abspath(a) for a in sys.argv[1:6])
    try:
        DRIVER = browser.start_browser()
    except browser.Unavailable as e:
        print("skipped:", e)
        sys.exit(SKIPPED)
    try:
        loader = unittest.TestLoader()
        if len(sys.argv) > 6:
            loader.testNamePatterns = ["*" + pattern + "*" for pattern in sys.argv[6:]]
        result = unittest.TextTestRunner(verbosity=2).run(loader.loadTestsFromTestCase(DiffPageTest))
    finally:
        browser.stop_browser(DRIVER)
    sys.exit(0 if result.wasSuccessful() else 1)


main()
