#!/usr/bin/python3
"""The page of worldcheck --format html in a real browser (headless Chromium
through WebDriver), held to the findings of worldcheck --format jsonl on the
same files:

    check_page_browser_test.py WORLDCHECK MAKE_CHECK_PAGE_WORLD MAKE_HOSTILE_PAGE_WORLD MAKE_CHECK_GRID_WORLD

It loads clean and offline; every station with a finding is ringed in the
colour of its gravest and the others are not; the findings box shows the
records with findings and only them, and a reload keeps it; the details
panel lists a record's findings as jsonl tells them, ids and all, and its
button shows the other station of a pair; hostile texts in the findings
show as text. On a grid of 3,120 stations, drawn as dots: each ring is
pixels in its gravest colour, in the frame drawn dot by dot and in the
world's picture, across 180 too, and labels keep clear of the rings.
Exits 77, for CTest to count the test as skipped, when selenium,
chromium or chromedriver is missing.
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import browser  # noqa: E402

SKIPPED = 77
COLOURS = {"error": (0xd1, 0x20, 0x2f), "warning": (0xf2, 0x6b, 0x00), "info": (0x2b, 0x8c, 0x82)}
RING_RADIUS = 7  # CSS pixels, where the stations are symbols
RANK = {"error": 0, "warning": 1, "info": 2}
CHECKER = MAKE_WORLD = MAKE_HOSTILE = MAKE_GRID = None
DRIVER = None


def next_frame():
    DRIVER.execute_async_script(
        "var done = arguments[0]; requestAnimationFrame(function () { requestAnimationFrame(done); });")


class CheckPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = cls.tmp.name
        subprocess.run([MAKE_WORLD, os.path.join(d, "pairs.scx")], check=True)
        subprocess.run([MAKE_HOSTILE, os.path.join(d, "hostile.scx")], check=True)
        # The pairs in the second file, after a file of texts: a station's
        # place among the page's records is then not its place among the
        # stations alone.
        paths = ["hostile.scx", "pairs.scx"]
        cls.page = os.path.join(d, "check.html")
        with open(cls.page, "wb") as out:
            subprocess.run([CHECKER, "--format", "html", "--fail-on", "none"] + paths, cwd=d, check=True, stdout=out)
        lines = subprocess.run([CHECKER, "--format", "jsonl", "--fail-on", "none"] + paths, cwd=d, check=True,
                               stdout=subprocess.PIPE).stdout.decode("utf-8").splitlines()
        cls.findings = [json.loads(line) for line in lines]
        # Every record of the run in the page's order (file, then as walked):
        # the csv export's rows, from the page's own data.
        assert any(f["check"] == "vor-same-frequency" for f in cls.findings)
        assert any(f["check"] == "control-bytes" for f in cls.findings)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def setUp(self):
        DRIVER.get("about:blank")
        DRIVER.get_log("browser")
        DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source":
            "window.__dialogs = []; window.alert = function (m) { window.__dialogs.push(m); };"})
        DRIVER.get(browser.file_url(self.page))
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))

    def wait_for(self, condition, timeout=30):
        return browser.wait_until(condition, timeout)

    def records(self):
        """(file, offset) of each record on the page, in its order, from the
        table's file and offset columns as the page's data holds them."""
        return DRIVER.execute_script("""
            var data = JSON.parse(document.getElementById('data').textContent);
            var out = [], at = 0;
            for (var f = 0; f < data.files.length; f++)
              for (var k = 0; k < data.file_records[f]; k++) out.push([data.files[f], data.offset[at++]]);
            return out;""")

    def record_of(self, path, offset):
        return self.records().index([path, offset])

    def with_findings(self):
        """Each record with a finding, its own or as the other of a pair, and
        the gravest severity of those."""
        gravest = {}
        for f in self.findings:
            for key in [(f["file"], f["offset"])] + ([(f["other_file"], f["other_offset"])] if f["other_file"] else []):
                if key not in gravest or RANK[f["severity"]] < RANK[gravest[key]]:
                    gravest[key] = f["severity"]
        return gravest

    def test_loads_without_console_errors_and_tells_the_findings(self):
        logs = [e for e in DRIVER.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(logs, [])
        label = DRIVER.find_element("id", "findings-filter").text
        self.assertEqual(label, "findings only (%d)" % len(self.findings))
        legend = DRIVER.execute_script("""
            return Array.prototype.map.call(document.querySelectorAll('#legend .severity'),
                                            function (s) { return s.textContent; });""")
        counts = {}
        for f in self.findings:
            counts[f["severity"]] = counts.get(f["severity"], 0) + 1
        def told(severity):
            n = counts[severity]
            return "\u25ef %d %s" % (n, severity if n == 1 or severity == "info" else severity + "s")
        self.assertEqual(legend, [told(s) for s in ("error", "warning", "info") if s in counts])
        def count(severity, many):
            n = counts.get(severity, 0)
            return "%d %s" % (n, severity if n == 1 else many)
        self.assertEqual(DRIVER.title, "Findings in hostile.scx and pairs.scx: %s, %s, %s" % (
            count("error", "errors"), count("warning", "warnings"), count("info", "info")))
        self.assertEqual(DRIVER.execute_script("return performance.getEntriesByType('resource').length"), 0)

    def test_every_message_is_built_as_worldcheck_words_it(self):
        # The page carries the findings' fields, not their messages: each
        # message it builds is the one JSON Lines has, hostile texts and all,
        # and each finding's id and record are the run's.
        built = DRIVER.execute_script("""
            var findings = JSON.parse(document.getElementById('data').textContent).findings, out = [];
            for (var f = 0; f < findings.check.length; f++) out.push(window.pageFindingMessage(f));
            return out;""")
        self.assertEqual(built, [f["message"] for f in self.findings])
        records = self.records()
        placed = DRIVER.execute_script("""
            var findings = JSON.parse(document.getElementById('data').textContent).findings, out = [], at = 0;
            for (var f = 0; f < findings.check.length; f++)
              out.push([at += findings.record_step[f], findings.ids.substr(16 * f, 16)]);
            return out;""")
        self.assertEqual([(tuple(records[r]), i) for r, i in placed],
                         [((f["file"], f["offset"]), f["id"]) for f in self.findings])
        self.assertGreater(len({f["check"] for f in self.findings}), 5)

    def test_the_findings_box_shows_the_records_with_findings_and_only_them(self):
        total = len(self.records())
        self.assertEqual(DRIVER.find_element("id", "count").text, "%d of %d records" % (total, total))
        DRIVER.find_element("css selector", "#findings-filter input").click()
        self.wait_for(lambda: DRIVER.find_element("id", "count").text ==
                      "%d of %d records" % (len(self.with_findings()), total))
        shown = DRIVER.execute_script("""
            var out = [];
            document.querySelectorAll('#records tbody tr.row').forEach(function (tr) { out.push(Number(tr.dataset.row)); });
            return out;""")
        self.assertEqual(len(shown), len(self.with_findings()))
        # Each row shown is a record with a finding, marked in its gravest colour.
        records = self.records()
        rows = DRIVER.execute_script("""
            return Array.prototype.map.call(document.querySelectorAll('#records tbody tr.row'),
                                            function (tr) { return [Number(tr.dataset.record), tr.className]; });""")
        gravest = self.with_findings()
        for record, classes in rows:
            key = tuple(records[record])
            self.assertIn(key, gravest)
            self.assertIn("finding-" + gravest[key], classes.split())
        # The box is in the URL: a reload keeps it.
        self.wait_for(lambda: "findings=1" in DRIVER.current_url)
        DRIVER.refresh()
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))
        self.assertTrue(DRIVER.find_element("id", "findings-only").is_selected())
        self.assertEqual(DRIVER.find_element("id", "count").text,
                         "%d of %d records" % (len(self.with_findings()), total))
        DRIVER.find_element("css selector", "#findings-filter input").click()
        self.wait_for(lambda: DRIVER.find_element("id", "count").text == "%d of %d records" % (total, total))

    def ring_colour(self, record):
        """The colour on the map RING_RADIUS right of the station, centred
        and zoomed in: where its ring is drawn."""
        DRIVER.execute_script("""
            var data = JSON.parse(document.getElementById('data').textContent);
            Object.assign(window.pageView, {longitude: data.longitude_deg[arguments[0]],
                                            latitude: data.latitude_deg[arguments[0]], zoom: 9});
            window.dispatchEvent(new Event('resize'));""", record)
        next_frame()
        return DRIVER.execute_script("""
            var c = document.getElementById('station-layer');
            var ratio = window.devicePixelRatio || 1;
            var x = Math.round(c.width / 2 + arguments[0] * ratio), y = Math.round(c.height / 2);
            var best = null;
            for (var dx = -1; dx <= 1; dx++) {
              var p = c.getContext('2d').getImageData(x + dx, y, 1, 1).data;
              if (best === null || p[3] > best[3]) best = [p[0], p[1], p[2], p[3]];
            }
            return best;""", RING_RADIUS)

    def test_each_station_with_a_finding_is_ringed_in_its_gravest_colour(self):
        gravest = self.with_findings()
        stations = DRIVER.execute_script("""
            var data = JSON.parse(document.getElementById('data').textContent), out = [];
            for (var i = 0; i < data.kind.length; i++)
              if ('vn'.indexOf(data.kind.charAt(i)) >= 0 && data.latitude_deg[i] !== null &&
                  Math.abs(data.latitude_deg[i]) <= 90) out.push(i);
            return out;""")
        records = self.records()
        ringed = 0
        for record in stations:
            key = tuple(records[record])
            with self.subTest(record=key):
                colour = self.ring_colour(record)
                if key in gravest:
                    expected = COLOURS[gravest[key]]
                    self.assertGreater(colour[3], 100, "no ring")
                    for got, want in zip(colour[:3], expected):
                        self.assertLess(abs(got - want), 40, (colour, gravest[key]))
                    ringed += 1
                else:
                    for severity, want in COLOURS.items():
                        self.assertFalse(colour[3] > 100 and all(abs(g - w) < 40 for g, w in zip(colour[:3], want)),
                                         "ringed as " + severity)
        self.assertGreaterEqual(ringed, 5)

    def click_row(self, record):
        pane = DRIVER.find_element("id", "table-pane")
        DRIVER.execute_script("arguments[0].scrollTop = arguments[1] * 23 - 40", pane, record)
        next_frame()
        # In the file's order, with nothing filtered, a record's row is its place.
        tr = DRIVER.find_element("css selector", "#records tr[data-record='%d']" % record)
        DRIVER.execute_script("arguments[0].scrollIntoView({block: 'center'})", tr)
        next_frame()
        DRIVER.find_element("css selector", "#records tr[data-record='%d']" % record).click()

    def shown_record(self):
        return DRIVER.execute_script(
            "var dl = document.querySelector('#details dl'); return dl ? Number(dl.dataset.record) : null;")

    def test_details_list_the_findings_and_show_the_other_station(self):
        pair = next(f for f in self.findings if f["check"] == "vor-same-frequency")
        record = self.record_of(pair["file"], pair["offset"])
        other = self.record_of(pair["other_file"], pair["other_offset"])
        self.click_row(record)
        self.assertEqual(self.shown_record(), record)
        items = DRIVER.execute_script("""
            return Array.prototype.map.call(document.querySelectorAll('#details li.finding'), function (li) {
              return [li.className, li.querySelector('strong').textContent, li.textContent]; });""")
        own = [f for f in self.findings if (f["file"], f["offset"]) == (pair["file"], pair["offset"]) or
               (f["other_file"], f["other_offset"]) == (pair["file"], pair["offset"])]
        self.assertEqual(len(items), len(own))
        ids = DRIVER.execute_script("""
            return Array.prototype.map.call(document.querySelectorAll('#details li.finding'),
                                            function (li) { return li.dataset.id; });""")
        self.assertEqual(ids, [f["id"] for f in own])
        for item, f in zip(items, own):
            self.assertEqual(item[0], "finding " + f["severity"])
            self.assertEqual(item[1], f["severity"] + ": " + f["check"])
            self.assertIn(f["message"], item[2])
        DRIVER.find_element("css selector", "#details li.finding button.other").click()
        self.wait_for(lambda: self.shown_record() == other)
        view = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        data_lat = DRIVER.execute_script(
            "return JSON.parse(document.getElementById('data').textContent).latitude_deg[arguments[0]]", other)
        self.assertEqual(view["latitude"], data_lat)
        # And back: the other's panel names the first.
        DRIVER.find_element("css selector", "#details li.finding button.other").click()
        self.wait_for(lambda: self.shown_record() == record)

    def test_the_tooltip_tells_a_stations_gravest_finding(self):
        from selenium.webdriver.common.action_chains import ActionChains
        pair = next(f for f in self.findings if f["check"] == "vor-same-frequency")
        record = self.record_of(pair["file"], pair["offset"])
        own = [f for f in self.findings if (f["file"], f["offset"]) == (pair["file"], pair["offset"]) or
               (f["other_file"], f["other_offset"]) == (pair["file"], pair["offset"])]
        gravest = min(own, key=lambda f: RANK[f["severity"]])
        self.ring_colour(record)  # centred, zoomed in
        # From off the station, so that the pointer moves onto it.
        ActionChains(DRIVER).move_to_element_with_offset(DRIVER.find_element("id", "map"), -200, -150) \
            .move_to_element_with_offset(DRIVER.find_element("id", "map"), 1, 1).perform()
        tip = DRIVER.find_element("css selector", "#map [role=tooltip]")
        self.assertTrue(tip.is_displayed())
        more = DRIVER.execute_script("return document.querySelector('#tooltip .more').textContent")
        self.assertEqual(more, "%s: %s %s%s" % (gravest["severity"], gravest["check"], gravest["message"],
                                                " (and %d more)" % (len(own) - 1) if len(own) > 1 else ""))
        # The label of a station with a finding keeps clear of its ring.
        drawn = DRIVER.execute_script("return window.worldPage.drawn()")
        centre = next(s for s in drawn["symbols"] if abs(s["x"] - drawn["canvas"][2] / 2) < 1 and
                      abs(s["y"] - drawn["canvas"][3] / 2) < 1)
        self.assertGreaterEqual(centre["box"][2] - centre["x"], RING_RADIUS + 1)
        # Each label is its station's ident and frequency, as on the
        # export's page.
        self.assertTrue(drawn["labels"])
        for label in drawn["labels"]:
            symbol = drawn["symbols"][label["of"]]
            self.assertRegex(label["text"], r"^%s [0-9.]+( / |$)" % symbol["ident"].split("/")[0], label)
    def pixel_at(self, x, y):
        """The station layer's pixel at (x, y) CSS pixels from its corner."""
        return DRIVER.execute_script("""
            var c = document.getElementById('station-layer'), r = window.devicePixelRatio || 1;
            return Array.prototype.slice.call(
                c.getContext('2d').getImageData(Math.round(arguments[0] * r), Math.round(arguments[1] * r), 1, 1).data);""",
            x, y)

    def test_a_selected_pair_is_joined_and_the_highlight_is_no_severity(self):
        # The two VORs of one channel 20 NM apart (an error): the first
        # selected, the view centred between them; the line in the error's
        # colour halfway, the selection's ring in a colour of no severity.
        pair = next(f for f in self.findings if f["check"] == "vor-same-frequency")
        record = self.record_of(pair["file"], pair["offset"])
        other = self.record_of(pair["other_file"], pair["other_offset"])
        self.click_row(record)
        self.wait_for(lambda: self.shown_record() == record)
        # The panel tells the findings before the record's fields.
        order = DRIVER.execute_script(
            "return Array.prototype.map.call(document.getElementById('details').children, function (e) { return e.tagName; })")
        self.assertLess(order.index("UL"), order.index("DL"))
        lon_a, lat_a, lon_b, lat_b = DRIVER.execute_script("""
            var d = JSON.parse(document.getElementById('data').textContent);
            return [d.longitude_deg[arguments[0]], d.latitude_deg[arguments[0]],
                    d.longitude_deg[arguments[1]], d.latitude_deg[arguments[1]]];""", record, other)
        DRIVER.execute_script("""
            Object.assign(window.pageView, {longitude: arguments[0], latitude: arguments[1], zoom: 8});
            window.dispatchEvent(new Event('resize'));""", (lon_a + lon_b) / 2, (lat_a + lat_b) / 2)
        next_frame()
        width, height = DRIVER.execute_script(
            "var m = document.getElementById('station-layer'); return [m.clientWidth, m.clientHeight]")
        # Halfway, where no station is: a few pixels across the line.
        near_line = [self.pixel_at(width / 2 + dx, height / 2) for dx in range(-2, 3)]
        self.assertTrue(any(p[3] > 100 and all(abs(g - w) < 40 for g, w in zip(p[:3], COLOURS["error"]))
                            for p in near_line), near_line)
        # The ring about the selected station, 10 pixels out.
        box = DRIVER.execute_script("return window.pageVisibleBox()")
        x = (lon_a - box["west"]) / (box["east"] - box["west"]) * width
        y = (box["north"] - lat_a) / (box["north"] - box["south"]) * height
        ring = max((self.pixel_at(x + 10 + dx, y) for dx in (-1, 0, 1)), key=lambda p: p[3])
        highlight = DRIVER.execute_script("return window.pageHighlightColour")
        want = tuple(int(highlight[i:i + 2], 16) for i in (1, 3, 5))
        self.assertTrue(ring[3] > 100 and all(abs(g - w) < 40 for g, w in zip(ring[:3], want)), ring)
        for severity, colour in COLOURS.items():
            self.assertGreater(sum(abs(a - b) for a, b in zip(want, colour)), 150, severity)

    def test_the_ids_of_the_tables_findings_quiet_the_next_run(self):
        # The table searched down to a few records: the download holds the
        # ids of their findings, each once, in worldcheck's order, and
        # worldcheck --known given the file leaves them out and counts them.
        DRIVER.find_element("id", "search").send_keys("VAA")
        total = len(self.records())
        self.wait_for(lambda: DRIVER.find_element("id", "count").text != "%d of %d records" % (total, total))
        records = self.records()
        shown = {tuple(records[r]) for r in DRIVER.execute_script("""
            return Array.prototype.map.call(document.querySelectorAll('#records tbody tr.row'),
                                            function (tr) { return Number(tr.dataset.record); });""")}
        self.assertTrue(shown)
        in_table = [f for f in self.findings if (f["file"], f["offset"]) in shown or
                    (f["other_file"] and (f["other_file"], f["other_offset"]) in shown)]
        self.assertTrue(in_table)
        self.assertLess(len(in_table), len(self.findings))
        text = DRIVER.execute_script("return window.pageKnownIdsText()")
        lines = text.splitlines()
        self.assertTrue(lines[0].startswith("# "))
        self.assertEqual(lines[1:], [f["id"] for f in in_table])
        self.assertTrue(DRIVER.find_element("id", "download-known").is_displayed())
        known = os.path.join(self.tmp.name, "known.txt")
        with open(known, "w", encoding="utf-8") as out:
            out.write(text)
        paths = ["hostile.scx", "pairs.scx"]
        lines = subprocess.run([CHECKER, "--format", "jsonl", "--fail-on", "none", "--known", known] + paths,
                               cwd=self.tmp.name, check=True, stdout=subprocess.PIPE).stdout.decode("utf-8").splitlines()
        self.assertEqual([json.loads(line) for line in lines], [f for f in self.findings if f not in in_table])
        summary = subprocess.run([CHECKER, "--fail-on", "none", "--known", known] + paths, cwd=self.tmp.name,
                                 check=True, stdout=subprocess.PIPE).stdout.decode("utf-8").splitlines()[-1]
        self.assertTrue(summary.endswith(", %d known" % len(in_table)), summary)

    def test_hostile_texts_in_findings_show_as_text_and_run_nothing(self):
        hostile = [f for f in self.findings if f["file"] == "hostile.scx" and f["kind"] in ("vor", "ndb")]
        self.assertTrue(hostile)
        for f in hostile:
            record = self.record_of(f["file"], f["offset"])
            self.click_row(record)
            self.wait_for(lambda: self.shown_record() == record)
            texts = DRIVER.execute_script("""
                return Array.prototype.map.call(document.querySelectorAll('#details li.finding'),
                                                function (li) { return li.textContent; });""")
            self.assertTrue(any(f["message"] in t for t in texts), (f["message"], texts))
            self.assertEqual(DRIVER.execute_script(
                "return document.querySelectorAll('#details img, #details svg, #details script, #details b').length"), 0)
        self.assertEqual(DRIVER.execute_script("return window.__dialogs"), [])


def mercator_y(lat):
    """The page's y of a latitude, in degrees of longitude (Web Mercator)."""
    return math.degrees(math.log(math.tan(math.pi / 4 + math.radians(lat) / 2)))


class DotsPage(unittest.TestCase):
    """The findings page of a grid of 3,120 stations, more than are drawn as
    symbols, each ring clear of its neighbours' at the world's view: the
    rings are pixels of the dots' picture."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        d = cls.tmp.name
        subprocess.run([MAKE_GRID, os.path.join(d, "grid.scx")], check=True)
        cls.page = os.path.join(d, "grid.html")
        with open(cls.page, "wb") as out:
            subprocess.run([CHECKER, "--format", "html", "--fail-on", "none", "grid.scx"], cwd=d, check=True, stdout=out)
        lines = subprocess.run([CHECKER, "--format", "jsonl", "--fail-on", "none", "grid.scx"], cwd=d, check=True,
                               stdout=subprocess.PIPE).stdout.decode("utf-8").splitlines()
        gravest = {}
        for f in (json.loads(line) for line in lines):
            if f["offset"] not in gravest or RANK[f["severity"]] < RANK[gravest[f["offset"]]]:
                gravest[f["offset"]] = f["severity"]
        cls.gravest = gravest
        assert {"error", "warning", "info"} <= set(gravest.values())

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def setUp(self):
        DRIVER.get("about:blank")
        DRIVER.get(browser.file_url(self.page))
        browser.wait_until(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))
        # Each station: offset, longitude, latitude, and its gravest finding
        # or None.
        stations = DRIVER.execute_script("""
            var data = JSON.parse(document.getElementById('data').textContent), out = [];
            for (var i = 0; i < data.kind.length; i++)
              out.push([data.offset[i], data.longitude_deg[i], data.latitude_deg[i]]);
            return out;""")
        self.stations = [(lon, lat, self.gravest.get(offset)) for offset, lon, lat in stations]
        self.assertEqual(len(self.stations), 3120)
        self.assertIn(None, [s[2] for s in self.stations])

    def show(self, longitude, share):
        """The view centred on the equator at `longitude`, the world `share`
        of the map's width; returns the map's width, height and scale."""
        width, height = DRIVER.execute_script(
            "var m = document.getElementById('map'); return [m.clientWidth, m.clientHeight]")
        reach = max(abs(mercator_y(lat)) for _, lat, _ in self.stations)
        s = min(width / 360, height / 2 / reach) * share
        DRIVER.execute_script("""
            Object.assign(window.pageView, {longitude: arguments[0], latitude: 0, zoom: Math.log2(arguments[1])});
            window.dispatchEvent(new Event('resize'));""", longitude, s)
        next_frame()
        return width, height, s

    def places(self, longitude, width, height, s):
        """Each station's pixel, nearest the centre, by this test's own
        projection."""
        out = []
        for lon, lat, severity in self.stations:
            east = (lon - longitude + 180) % 360 - 180
            out.append((round(east * s + width / 2), round(-mercator_y(lat) * s + height / 2), severity))
        return out

    def samples(self, places, offsets):
        """The station layer's pixels at `offsets` from each place."""
        return DRIVER.execute_script("""
            var c = document.getElementById('station-layer'), offsets = arguments[1];
            var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            return arguments[0].map(function (p) {
              return offsets.map(function (o) {
                var x = p[0] + o[0], y = p[1] + o[1];
                if (x < 0 || y < 0 || x >= c.width || y >= c.height) return null;
                var at = 4 * (y * c.width + x);
                return [d[at], d[at + 1], d[at + 2], d[at + 3]];
              });
            });""", [p[:2] for p in places], offsets)

    def test_where_stations_are_dots_each_ring_is_pixels_in_its_gravest_colour(self):
        # Either side of a station, DOT_RING_RADIUS (4) pixels out, its ring
        # in the colour of its gravest finding; errors stand out as squares
        # of their colour; a station without a finding has no ring. In the
        # frame drawn dot by dot at a new scale and, a moment later, in the
        # copy of the world's picture, at a view across 180 as well.
        right, left = [(3, 0), (4, 0), (5, 0)], [(-3, 0), (-4, 0), (-5, 0)]
        def near(pixel, colour):
            return pixel is not None and pixel[3] > 200 and all(abs(a - b) < 40 for a, b in zip(pixel, colour))
        for longitude, share in ((0, 0.95), (180, 0.94)):
            width, height, s = self.show(longitude, share)
            for moment in ("dot by dot", "from the picture"):
                if moment == "from the picture":
                    time.sleep(0.5)
                    DRIVER.execute_script("window.dispatchEvent(new Event('resize'))")
                    next_frame()
                drawn = DRIVER.execute_script("return window.worldPage.drawn()")
                # Only the errors are symbols: the rest are dots.
                self.assertLessEqual(len(drawn["symbols"]), 400)
                places = self.places(longitude, width, height, s)
                pixels = self.samples(places, right + left + [(0, 0)])
                under_labels = [any(l["box"][0] - 6 <= x <= l["box"][2] + 6 and l["box"][1] - 2 <= y <= l["box"][3] + 2
                                    for l in drawn["labels"]) for x, y, _ in places]
                told = {"error": 0, "warning": 0, "info": 0, None: 0}
                for (x, y, severity), sampled, labelled in zip(places, pixels, under_labels):
                    if None in sampled:
                        continue
                    with self.subTest(longitude=longitude, moment=moment, x=x, y=y, severity=severity):
                        if severity == "error":
                            self.assertTrue(near(sampled[6], COLOURS["error"]), sampled[6])
                        elif severity is not None:
                            self.assertTrue(any(near(p, COLOURS[severity]) for p in sampled[:3]), sampled[:3])
                            self.assertTrue(any(near(p, COLOURS[severity]) for p in sampled[3:6]), sampled[3:6])
                        elif not labelled:
                            for name, colour in COLOURS.items():
                                self.assertFalse(any(near(p, colour) for p in sampled[:6]), "ringed as " + name)
                        told[severity] += 1
                self.assertGreater(min(told.values()), 50, told)

    def test_where_stations_are_dots_labels_keep_clear_of_the_rings(self):
        # The labels of the errors alone in the band without stations keep
        # clear of the rings of the rows either side (those of dots: no
        # symbol's box holds them), in a frame copied from the world's
        # picture and in one drawn dot by dot.
        reach = 4 + 0.625  # the ring's radius and half its line
        for longitude, share in ((0, 0.95), (180, 0.93)):
            width, height, s = self.show(longitude, share)
            for moment in ("dot by dot", "from the picture"):
                if moment == "from the picture":
                    time.sleep(0.5)
                    DRIVER.execute_script("window.dispatchEvent(new Event('resize'))")
                    next_frame()
                labels = DRIVER.execute_script("return window.worldPage.drawn()")["labels"]
                self.assertGreater(len(labels), 5)
                for x, y, severity in self.places(longitude, width, height, s):
                    if severity is None or severity == "error":
                        continue
                    for label in labels:
                        box = label["box"]
                        self.assertFalse(box[0] < x + reach and x - reach < box[2] and box[1] < y + reach and
                                         y - reach < box[3], (moment, label, x, y, severity))


def main():
    global CHECKER, MAKE_WORLD, MAKE_HOSTILE, MAKE_GRID, DRIVER
    CHECKER, MAKE_WORLD, MAKE_HOSTILE, MAKE_GRID = sys.argv[1:5]
    try:
        DRIVER = browser.start_browser()
    except browser.Unavailable as e:
        print("skipped:", e)
        return SKIPPED
    try:
        result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    finally:
        browser.stop_browser(DRIVER)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
