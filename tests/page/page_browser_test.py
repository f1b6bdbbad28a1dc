#!/usr/bin/python3
"""The page of worldexport --format html in a real browser (headless Chromium
through WebDriver), held to the CSV export of the same files:

    page_browser_test.py WORLDEXPORT EXAMPLES_DIR MAKE_HOSTILE_WORLD MAKE_WORLD MAKE_PAGE_WORLD CASE [PATTERN...]

CASE is one of sample (the samples' page: loads clean and offline; count,
search, kinds, sorting, rows, details, the map's view and the URL), hostile
(texts that try to run script or add markup), large (a world of 436,144
stations), crafted (small worlds made for one behaviour each: the search's
ranks, the map across 180, texts alone; and a real-looking world for the
"in view only" switch), screen (the page at a device pixel ratio of 2). PATTERNs, if given, run only the tests whose names hold one. Exits 77, for CTest to count the test as skipped, when selenium,
chromium or chromedriver is missing.
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import browser  # noqa: E402
import png  # noqa: E402

SKIPPED = 77
FIELDS = ["file", "kind", "offset", "ident", "name", "latitude_deg", "longitude_deg", "elevation_m", "elevation_ft",
          "frequency_khz", "course_deg", "text", "digest"]
KINDS = ["vor", "ndb", "placement", "atis"]
DOWNLOAD_FORMATS = ["csv", "geojson", "gpx", "kml"]

EXPORTER = EXAMPLES = MAKE_HOSTILE = MAKE_WORLD = MAKE_PAGE_WORLD = None
DRIVER = None


def export(paths, format_name, cwd, out_path=None):
    if out_path is None:
        return subprocess.run([EXPORTER, "--format", format_name] + paths, cwd=cwd, check=True,
                              stdout=subprocess.PIPE).stdout
    with open(out_path, "wb") as out:
        subprocess.run([EXPORTER, "--format", format_name] + paths, cwd=cwd, check=True, stdout=out)
    return None


def csv_rows(paths, cwd):
    text = export(paths, "csv", cwd).decode("utf-8")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    assert rows[0] == FIELDS, rows[0]
    return rows[1:]


def placed_station_numbers(rows):
    """The rows that GPX and KML take: stations with a position on the globe."""
    return [i for i, row in enumerate(rows) if row[1] in ("vor", "ndb") and row[5] != "" and row[6] != ""
            and -90 <= float(row[5]) <= 90 and -180 <= float(row[6]) <= 180]


def xml_selection(text, format_name, placed, chosen):
    """worldexport's GPX or KML of every record cut down to the records
    `chosen` (row numbers): the waypoint or placemark lines of the others
    left out (one a line, in the order of `placed`), and in KML the folders
    left empty with them."""
    lines = text.split("\n")
    assert lines[-1] == ""
    if format_name == "gpx":
        items = lines[2:-2]
        assert len(items) == len(placed) and all(line.startswith("<wpt ") for line in items)
        kept = [line for line, i in zip(items, placed) if i in chosen]
        return "\n".join(lines[:2] + kept + lines[-2:])
    head = lines.index(next(line for line in lines if line.startswith("<Folder>"))) if len(placed) else len(lines) - 3
    out, folder, item, open_folder = lines[:head], None, 0, None
    for line in lines[head:-3]:
        if line.startswith("<Folder>"):
            folder = line
        elif line.startswith("<Placemark>"):
            if placed[item] in chosen:
                if open_folder != folder:
                    if open_folder is not None:
                        out.append("</Folder>")
                    out.append(folder)
                    open_folder = folder
                out.append(line)
            item += 1
        else:
            assert line == "</Folder>", line
    assert item == len(placed)
    if open_folder is not None:
        out.append("</Folder>")
    return "\n".join(out + lines[-3:])


def gdal_features(path):
    """The features of a GPX or KML file as GDAL reads them (ogrinfo): for
    each, its layer, its fields that have a value, and its geometry."""
    info = subprocess.run(["ogrinfo", "-ro", "-al", "-nomd", path], check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE).stdout.decode("utf-8")
    features, feature = [], None
    for line in info.split("\n"):
        if line.startswith("OGRFeature("):
            feature = {"layer": line[len("OGRFeature("):line.rindex(")")], "fields": {}, "geometry": None}
            features.append(feature)
        elif feature is not None and line.startswith("  ") and " = " in line:
            name, value = line.strip().split(" = ", 1)
            feature["fields"][name.split(" (")[0]] = value
        elif feature is not None and line.startswith("  POINT"):
            feature["geometry"] = line.strip()
    return features


def frequency_label(row):
    """The frequency as the map's labels write it."""
    if row[9] == "":
        return None
    khz = float(row[9])
    if row[1] == "ndb":
        text = "%.1f" % khz
        return text[:-2] if text.endswith(".0") else text
    return "%.2f" % (khz / 1000)


DEGREE_COLUMNS = [FIELDS.index(f) for f in ("latitude_deg", "longitude_deg", "course_deg")]


def as_table_shows(row):
    """A CSV row as the table's cells show it: degrees with six decimals
    (rounded half away from zero, on the double's exact value, as
    JavaScript's toFixed does), the frequency as the labels write it."""
    import decimal
    cells = list(row)
    for at in DEGREE_COLUMNS:
        if cells[at] != "":
            cells[at] = str(decimal.Decimal(float(cells[at])).quantize(decimal.Decimal("0.000001"),
                                                                       rounding=decimal.ROUND_HALF_UP))
    label = frequency_label(row)
    cells[FIELDS.index("frequency_khz")] = "" if label is None else label
    return cells


def as_table_shows_all(rows):
    return [as_table_shows(row) for row in rows]


def csv_record_texts(text):
    """The CSV's header and records as the exact text of each, CR LF
    included, split where a CR LF ends a record outside quotes."""
    records, start, quoted = [], 0, False
    at = 0
    while at < len(text):
        c = text[at]
        if c == '"':
            quoted = not quoted
        elif not quoted and text.startswith("\r\n", at):
            records.append(text[start:at + 2])
            start = at + 2
            at += 1
        at += 1
    assert start == len(text)
    return records


def decode_lines(text):
    """The page's compact lines: hundredths of a degree, differences from
    the point before, zig-zag in groups of five bits from '?'."""
    lines = []
    for codes in text.split(" "):
        values, value, shift = [], 0, 0
        for ch in codes:
            group = ord(ch) - 63
            value += (group & 31) << shift
            if group >= 32:
                shift += 5
            else:
                values.append(value // 2 if value % 2 == 0 else -(value + 1) // 2)
                value, shift = 0, 0
        lon = lat = 0
        line = []
        for k in range(0, len(values) - 1, 2):
            lon += values[k]
            lat += values[k + 1]
            line.append((lon / 100, lat / 100))
        lines.append(line)
    return lines


def match_rank(row, query):
    """How well a record matches, best first, as the page ranks it: exact
    ident, ident prefix, a word of the name starting with the query, the
    query anywhere in ident, name or text, the frequency as the labels write
    it starting with the query; None for no match."""
    station = row[1] in ("vor", "ndb")
    lowered = query.lower()
    ident, name = row[3].lower(), row[4].lower()
    if station and ident == lowered:
        return 0
    if station and ident.startswith(lowered):
        return 1
    if station and any(name.startswith(lowered, at) and (at == 0 or not name[at - 1].isalnum())
                       for at in range(len(name))):
        return 2
    if any(lowered in t.lower() for t in [row[3], row[4], row[11]]):
        return 3
    label = frequency_label(row)
    if label is not None and label.startswith(query):
        return 4
    return None


def expected_matches(rows, query, kinds=KINDS):
    """The records a query finds, in the table's order: file order for no
    query, else by rank, then by ident (texts, which have none, last), then
    in file order."""
    found = []
    for index, row in enumerate(rows):
        if row[1] not in kinds:
            continue
        rank = 0 if query == "" else match_rank(row, query)
        if rank is not None:
            station = row[1] in ("vor", "ndb")
            found.append(((rank, 0 if station else 1, row[3] if station else "", index), row))
    return [row for key, row in sorted(found, key=lambda f: f[0])]


def mercator_y(lat):
    """Web Mercator's y in degrees of longitude, as the page projects."""
    import math
    lat = max(-85.0511287798066, min(85.0511287798066, lat))
    return math.degrees(math.log(math.tan(math.pi / 4 + math.radians(lat) / 2)))


def latitude_of_y(y):
    import math
    return math.degrees(2 * math.atan(math.exp(math.radians(y)))) - 90


def relative_luminance(rgb):
    """The lightness of an sRGB colour as WCAG defines it, 0 (black) to 1."""
    linear = [v / 255 / 12.92 if v / 255 <= 0.04045 else ((v / 255 + 0.055) / 1.055) ** 2.4 for v in rgb]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def next_frame():
    """Waits for the page's next two frames: scroll events are handled by then."""
    DRIVER.execute_async_script(
        "var done = arguments[0]; requestAnimationFrame(function () { requestAnimationFrame(done); });")


class PageTest(unittest.TestCase):
    def open_page(self, page):
        self.open_page_url(browser.file_url(page))

    def open_page_url(self, url):
        DRIVER.get(url)
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))

    def wait_for(self, condition, timeout=30):
        return browser.wait_until(condition, timeout)

    def count_text(self):
        return DRIVER.find_element("id", "count").text

    def set_query(self, text):
        box = DRIVER.find_element("id", "search")
        box.clear()
        DRIVER.execute_script("window.pageTimings.lastUpdateMs = null")
        box.send_keys(text)
        if text == "":
            # clear() alone fires no input event.
            DRIVER.execute_script("var b = document.getElementById('search'); b.dispatchEvent(new Event('input'))")
        self.wait_for(lambda: DRIVER.execute_script(
            "return window.pageTimings.lastUpdateMs !== null && document.getElementById('search').value === "
            "arguments[0]", text))

    def table_rows(self):
        """Every row of the table, scrolled through, with the number of rows
        in the document at any time."""
        pane = DRIVER.find_element("id", "table-pane")
        DRIVER.execute_script("arguments[0].scrollTop = 0", pane)
        next_frame()
        rows, most = {}, 0
        while True:
            seen = DRIVER.execute_script("""
                var out = [];
                document.querySelectorAll('#records tbody tr.row').forEach(function (tr) {
                  out.push([Number(tr.dataset.row), Array.prototype.map.call(tr.cells, function (td) {
                    return td.textContent; })]);
                });
                return [out, document.querySelectorAll('tr').length];""")
            most = max(most, seen[1])
            for index, cells in seen[0]:
                rows[index] = cells
            at_end = DRIVER.execute_script(
                "var p = arguments[0]; var before = p.scrollTop; p.scrollTop += p.clientHeight;"
                "return p.scrollTop === before;", pane)
            if at_end:
                break
            next_frame()
        self.assertEqual(sorted(rows), list(range(len(rows))), "rows missing in the table")
        return [rows[i] for i in range(len(rows))], most

    def assert_no_console_errors(self):
        logs = [e for e in DRIVER.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(logs, [])

    def network_requests(self, page):
        """Requests the page made beyond loading itself: any URL but its own
        file and data: URLs."""
        own = browser.file_url(page)
        urls = []
        for entry in DRIVER.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = message["params"]["request"]["url"]
                if url.split("#")[0] != own and not url.startswith("data:"):
                    urls.append(url)
        return urls


class SamplePage(PageTest):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.page = os.path.join(cls.tmp.name, "world.html")
        paths = ["WORLD3.SCX", "WORLD4.SCX"]
        export(paths, "html", EXAMPLES, cls.page)
        cls.rows = csv_rows(paths, EXAMPLES)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def setUp(self):
        DRIVER.get("about:blank")
        DRIVER.get_log("browser")
        DRIVER.get_log("performance")
        self.open_page(self.page)

    def test_loads_without_console_errors_or_requests(self):
        self.assertEqual(self.count_text(), "%d of %d records" % (len(self.rows), len(self.rows)))
        self.assert_no_console_errors()
        self.assertEqual(self.network_requests(self.page), [])
        self.assertEqual(DRIVER.execute_script("return performance.getEntriesByType('resource').length"), 0)

    def test_fine_land_and_borders_are_within_the_budget_and_read_back(self):
        # The 1:50m land and the borders at both scales: at most 1.5 MB of
        # the page together, and lines of points on the globe that the
        # page's own decoder reads as the Python one below does.
        with open(self.page, encoding="utf-8") as f:
            page = f.read()
        start = page.index('id="data">') + len('id="data">')
        data = json.loads(page[start:page.index("</script>", start)])
        added = sum(len(json.dumps(data[key])) for key in ("land_fine", "borders", "borders_fine"))
        self.assertLessEqual(added, 1500000)
        for key, least in (("land_fine", 1000), ("borders", 250), ("borders_fine", 300)):
            with self.subTest(key=key):
                lines = decode_lines(data[key])
                self.assertGreater(len(lines), least)
                for line in lines:
                    self.assertGreaterEqual(len(line), 2)
                    for lon, lat in line:
                        self.assertTrue(-180 <= lon <= 180 and -90 <= lat <= 90, (lon, lat))
                page_lines = DRIVER.execute_script(
                    "return window.pageDecodeLines(arguments[0]).map(function (l) { return Array.from(l); })", data[key])
                self.assertEqual(page_lines, [[v for p in line for v in p] for line in lines])

    def test_rows_show_every_record_as_the_csv_writes_it(self):
        rows, most = self.table_rows()
        self.assertEqual(rows, as_table_shows_all(self.rows))
        self.assertLessEqual(most, 200)

    def test_search_and_kinds_give_the_records_the_csv_says(self):
        # Names in another case, an ident, a VOR's and an NDB's frequency as
        # the labels write them, an ATIS frequency, a word of the texts, and
        # nothing at all; and single letters, ranked from the records'
        # letters rather than their texts, in either case, the first typed
        # into the empty box (which narrows the search from every record).
        for query in ["e", "alder", "VB", "108.2", "108.20", "1367", "1367.7", "132.6", "132.62", "Information", "zzzz",
                      "13", "ALDER", "d i", "a", "V", "n", "B", "w", "q", "1"]:
            with self.subTest(query=query):
                self.set_query(query)
                expected = expected_matches(self.rows, query)
                self.assertEqual(self.count_text(), "%d of %d records" % (len(expected), len(self.rows)))
                self.assertEqual(self.table_rows()[0], as_table_shows_all(expected))
        self.set_query("1")
        for box in DRIVER.find_elements("css selector", "input[name=kind][value=vor], input[name=kind][value=atis]"):
            box.click()
        expected = expected_matches(self.rows, "1", ["ndb", "placement"])
        self.assertEqual(self.count_text(), "%d of %d records" % (len(expected), len(self.rows)))
        self.assertEqual(self.table_rows()[0], as_table_shows_all(expected))

    def test_headers_sort_and_sort_again_in_reverse(self):
        def number(row, column):
            return float(row[FIELDS.index(column)])

        for column in ["latitude_deg", "name", "course_deg", "offset"]:
            with self.subTest(column=column):
                at = FIELDS.index(column)
                numeric = column != "name"
                absent = [r for r in self.rows if r[at] == "" and (numeric or r[1] not in ("vor", "ndb"))]
                present = [r for r in self.rows if r not in absent]
                key = (lambda r: number(r, column)) if numeric else (lambda r: r[at])
                header = DRIVER.find_element("css selector", "#records th[data-column=%s]" % column)
                header.click()
                self.assertEqual(self.table_rows()[0], as_table_shows_all(sorted(present, key=key) + absent))
                header.click()
                # Equal values keep file order in both directions.
                descending = _stable_descending(present, key)
                self.assertEqual(self.table_rows()[0], as_table_shows_all(descending + absent))

    def test_a_row_click_centres_the_map_and_shows_the_record(self):
        row_index = next(i for i, r in enumerate(self.rows) if r[3] == "VEA")
        before = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        self.click_row(row_index)
        view = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        self.assertNotEqual(view, before)
        self.assertEqual(view["latitude"], float(self.rows[row_index][5]))
        self.assertEqual(view["longitude"], float(self.rows[row_index][6]))
        self.assertGreaterEqual(view["zoom"], 6)
        self.assertEqual(self.details(), dict(zip(FIELDS, self.rows[row_index])))

    def centre_on(self, row, zoom=9):
        DRIVER.execute_script(
            "Object.assign(window.pageView, {longitude: arguments[0], latitude: arguments[1], zoom: arguments[2]});"
            "window.dispatchEvent(new Event('resize'));", float(row[6]), float(row[5]), zoom)
        next_frame()

    def test_the_tooltip_at_the_pointer_names_the_station_in_plain_units(self):
        # Each kind's station brought to the middle and hovered: the tooltip
        # (role tooltip) says its ident, name, kind and frequency with its
        # unit, and lies by the pointer; off the station it is gone.
        for kind, unit in (("vor", "MHz"), ("ndb", "kHz")):
            with self.subTest(kind=kind):
                row = next(r for r in self.rows if r[1] == kind and r[4] != "")
                self.centre_on(row)
                self.hover_map(2, 1)
                tip = DRIVER.find_element("css selector", "#map [role=tooltip]")
                self.assertTrue(tip.is_displayed())
                name = " ".join(w[:1] + w[1:].lower() for w in row[4].split(" "))
                self.assertEqual(tip.text, "%s %s, %s %s %s" % (row[3], name, kind.upper(), frequency_label(row), unit))
                where = DRIVER.execute_script(
                    "var t = document.getElementById('tooltip').getBoundingClientRect(),"
                    " m = document.getElementById('map').getBoundingClientRect();"
                    "return [t.left - m.left - m.width / 2, t.top - m.top - m.height / 2];")
                self.assertTrue(0 < where[0] < 30 and 0 < where[1] < 30, where)
                self.assertEqual(DRIVER.find_element("id", "map").get_attribute("aria-describedby"), "tooltip")
                self.hover_map(-200, -150)
                self.assertFalse(tip.is_displayed())

    def test_the_details_write_values_as_the_table_does_and_fold_the_raw_ones(self):
        row_index = next(i for i, r in enumerate(self.rows) if r[1] == "vor" and r[10] != "")
        self.click_row(row_index)
        row = self.rows[row_index]
        shown = dict(zip(FIELDS, as_table_shows(row)))
        shown["frequency_khz"] += " MHz"
        del shown["offset"], shown["digest"]
        self.assertEqual(self.details_shown(), shown)
        self.assertEqual(self.details(), dict(zip(FIELDS, row)))
        folded = "return !document.querySelector('#details dd[data-raw-field=digest]').checkVisibility()"
        self.assertTrue(DRIVER.execute_script(folded))
        # No number is broken over two lines, in the open fields or, opened,
        # the folded ones.
        DRIVER.find_element("css selector", "#details summary").click()
        self.assertFalse(DRIVER.execute_script(folded))
        lines = DRIVER.execute_script("""
            var out = {};
            document.querySelectorAll('#details dd.number').forEach(function (dd) {
              var range = document.createRange(); range.selectNodeContents(dd);
              var tops = new Set(Array.from(range.getClientRects()).map(function (r) { return Math.round(r.top); }));
              out[(dd.dataset.field || 'raw ' + dd.dataset.rawField)] = tops.size; });
            return out;""")
        self.assertIn("latitude_deg", lines)
        self.assertIn("raw offset", lines)
        self.assertEqual(set(lines.values()), {1}, lines)

    def test_the_selected_station_stays_in_the_url_after_a_reload(self):
        row_index = next(i for i, r in enumerate(self.rows) if r[3] == "VEA")
        self.click_row(row_index)
        self.wait_for(lambda: "sel=" in DRIVER.current_url)
        url = DRIVER.current_url
        DRIVER.get("about:blank")
        DRIVER.get(url)
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))
        next_frame()
        self.assertEqual(self.details(), dict(zip(FIELDS, self.rows[row_index])))
        self.assertEqual(DRIVER.execute_script(
            "var tr = document.querySelector('#records tr.selected'); return tr && tr.cells[3].textContent"), "VEA")
        # The copy button copies the link that reopens it.
        DRIVER.find_element("id", "copy-link").click()
        self.wait_for(lambda: DRIVER.find_element("id", "copy-link").get_attribute("data-copied"))
        copied = DRIVER.find_element("id", "copy-link").get_attribute("data-copied")
        self.assertEqual(copied, DRIVER.current_url)
        self.assertIn("sel=", copied)

    def test_a_double_click_zooms_in_about_the_pointer_and_shift_drag_zooms_to_a_box(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        view = lambda: DRIVER.execute_script("return Object.assign({}, window.pageView)")  # noqa: E731
        under = lambda: DRIVER.execute_script(  # noqa: E731
            "var m = document.getElementById('map'); return window.pageLonLatAt(m.clientWidth / 2 + 120, m.clientHeight / 2 + 40);")
        map_element = DRIVER.find_element("id", "map")
        start, place = view(), under()
        ActionChains(DRIVER).move_to_element_with_offset(map_element, 120, 40).double_click().perform()
        self.wait_for(lambda: view()["zoom"] > start["zoom"])
        self.assertAlmostEqual(view()["zoom"], start["zoom"] + 1)
        self.assertAlmostEqual(under()[0], place[0], delta=0.5 / 2 ** view()["zoom"])
        self.assertAlmostEqual(under()[1], place[1], delta=0.5 / 2 ** view()["zoom"])
        # A box a quarter of the map's width, dragged with Shift: its middle
        # becomes the centre, two steps in.
        size = DRIVER.execute_script("var m = document.getElementById('map'); return [m.clientWidth, m.clientHeight]")
        before = view()
        middle = DRIVER.execute_script("return window.pageLonLatAt(arguments[0], arguments[1])",
                                       size[0] / 2 + size[0] / 8 - 100, size[1] / 2 + size[1] / 16 - 50)
        ActionChains(DRIVER).move_to_element_with_offset(map_element, -100, -50).key_down(Keys.SHIFT).click_and_hold() \
            .move_by_offset(size[0] // 8, size[1] // 16).move_by_offset(size[0] // 8, size[1] // 16).release() \
            .key_up(Keys.SHIFT).perform()
        self.wait_for(lambda: view()["zoom"] > before["zoom"] + 1)
        self.assertAlmostEqual(view()["zoom"], before["zoom"] + 2, delta=0.05)
        self.assertAlmostEqual(view()["longitude"], middle[0], delta=2 / 2 ** before["zoom"])
        self.assertAlmostEqual(view()["latitude"], middle[1], delta=2 / 2 ** before["zoom"])

    def test_hovering_a_station_finds_it_and_only_it(self):
        # Each station in turn brought to the middle of the map, zoomed in so
        # that its neighbours lie far off: hovering there finds it through the
        # picking grid, hovering where there is no station finds nothing.
        stations = [row for row in self.rows if row[1] in ("vor", "ndb")]
        for number, row in enumerate(stations):
            with self.subTest(ident=row[3]):
                DRIVER.execute_script(
                    "Object.assign(window.pageView, {longitude: arguments[0], latitude: arguments[1], zoom: 9});"
                    "window.dispatchEvent(new Event('resize'));", float(row[6]), float(row[5]))
                if number % 10 == 0:
                    self.hover_map(-200, -150)
                    self.assertEqual(self.details(), {})
                self.hover_map(1, 1)
                self.assertEqual(self.details(), dict(zip(FIELDS, row)))

    def click_row(self, row_index):
        pane = DRIVER.find_element("id", "table-pane")
        DRIVER.execute_script("arguments[0].scrollTop = arguments[1] * 23 - 40", pane, row_index)
        next_frame()
        tr = DRIVER.find_element("css selector", "#records tr[data-row='%d']" % row_index)
        DRIVER.execute_script("arguments[0].scrollIntoView({block: 'center'})", tr)
        next_frame()
        DRIVER.find_element("css selector", "#records tr[data-row='%d']" % row_index).click()

    def hover_map(self, dx, dy):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(DRIVER).move_to_element_with_offset(DRIVER.find_element("id", "map"), dx, dy).perform()

    def details(self):
        """The details panel's folded fields, each as the export writes it."""
        return DRIVER.execute_script("""
            var out = {};
            document.querySelectorAll('#details dd[data-raw-field]').forEach(function (dd) {
              out[dd.dataset.rawField] = dd.textContent; });
            return out;""")

    def details_shown(self):
        """The details panel's open fields, as the reader sees them."""
        return DRIVER.execute_script("""
            var out = {};
            document.querySelectorAll('#details dd[data-field]').forEach(function (dd) { out[dd.dataset.field] = dd.textContent; });
            return out;""")

    def test_stations_the_kinds_or_the_search_hide_are_not_picked(self):
        # A hidden NDB, then a VOR the search leaves out, each brought to the
        # middle of the map: hovering there finds nothing, while a station
        # shown at the same spot is found.
        ndb = next(r for r in self.rows if r[1] == "ndb")
        vor = next(r for r in self.rows if r[1] == "vor" and r[3] != "VBA")
        for row, hide in ((ndb, lambda: DRIVER.find_element("css selector", "input[name=kind][value=ndb]").click()),
                          (vor, lambda: self.set_query("VBA"))):
            with self.subTest(ident=row[3]):
                self.open_page(self.page)
                self.centre_on(row)
                self.hover_map(1, 1)
                self.assertEqual(self.details(), dict(zip(FIELDS, row)))
                self.hover_map(-200, -150)
                hide()
                self.centre_on(row)
                self.hover_map(1, 1)
                self.assertEqual(self.details(), {})
                self.assertIsNone(DRIVER.execute_script("return window.pageHovered()"))

    def centre_on(self, row):
        DRIVER.execute_script(
            "Object.assign(window.pageView, {longitude: arguments[0], latitude: arguments[1], zoom: 9});"
            "window.dispatchEvent(new Event('resize'));", float(row[6]), float(row[5]))
        next_frame()

    def test_the_url_keeps_the_sort_and_its_direction(self):
        at = FIELDS.index("latitude_deg")
        header = DRIVER.find_element("css selector", "#records th[data-column=latitude_deg]")
        header.click()
        header.click()
        present = [r for r in self.rows if r[at] != ""]
        expected = as_table_shows_all(_stable_descending(present, lambda r: float(r[at])) +
                                      [r for r in self.rows if r[at] == ""])
        self.assertEqual(self.table_rows()[0], expected)
        self.wait_for(lambda: "sort=-latitude_deg" in DRIVER.current_url)
        url = DRIVER.current_url
        DRIVER.get("about:blank")
        self.open_page_url(url)
        header = DRIVER.find_element("css selector", "#records th[data-column=latitude_deg]")
        self.assertEqual(header.get_attribute("aria-sort"), "descending")
        self.assertEqual(self.table_rows()[0], expected)

    def test_keys_pan_zoom_and_reach_the_search(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        view = lambda: DRIVER.execute_script("return Object.assign({}, window.pageView)")  # noqa: E731
        DRIVER.find_element("id", "map").click()
        start = view()
        scale = 2 ** start["zoom"]
        ActionChains(DRIVER).send_keys(Keys.ARROW_UP).perform()
        self.assertAlmostEqual(mercator_y(view()["latitude"]), mercator_y(start["latitude"]) + 80 / scale, places=6)
        ActionChains(DRIVER).send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN).perform()
        self.assertAlmostEqual(mercator_y(view()["latitude"]), mercator_y(start["latitude"]) - 80 / scale, places=6)
        ActionChains(DRIVER).send_keys(Keys.ARROW_RIGHT).perform()
        self.assertGreater(view()["longitude"], start["longitude"])
        ActionChains(DRIVER).send_keys("+").perform()
        self.assertAlmostEqual(view()["zoom"], start["zoom"] + 1)
        ActionChains(DRIVER).send_keys("-", "-").perform()
        self.assertAlmostEqual(view()["zoom"], start["zoom"] - 1)
        # "/" goes to the search without typing itself there; Escape clears
        # it and shows every record again; Enter opens the first match.
        ActionChains(DRIVER).send_keys("/").perform()
        self.assertEqual(DRIVER.switch_to.active_element.get_attribute("id"), "search")
        self.assertEqual(DRIVER.find_element("id", "search").get_attribute("value"), "")
        self.set_query("alder")
        expected = expected_matches(self.rows, "alder")
        self.assertNotEqual(len(expected), len(self.rows))
        DRIVER.find_element("id", "search").send_keys(Keys.ENTER)
        self.assertEqual(self.details(), dict(zip(FIELDS, expected[0])))
        self.assertAlmostEqual(view()["latitude"], float(expected[0][5]))
        DRIVER.execute_script("window.pageTimings.lastUpdateMs = null")
        DRIVER.find_element("id", "search").send_keys(Keys.ESCAPE)
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings.lastUpdateMs !== null"))
        self.assertEqual(DRIVER.find_element("id", "search").get_attribute("value"), "")
        self.assertEqual(self.count_text(), "%d of %d records" % (len(self.rows), len(self.rows)))

    def test_downloads_are_what_worldexport_writes_for_the_records_in_the_table(self):
        paths = ["WORLD3.SCX", "WORLD4.SCX"]
        csv_records = csv_record_texts(export(paths, "csv", EXAMPLES).decode("utf-8"))
        geojson = export(paths, "geojson", EXAMPLES).decode("utf-8")
        geojson_lines = geojson.split("\n")
        features = [line.rstrip(",") for line in geojson_lines[1:-2]]
        station_numbers = [i for i, row in enumerate(self.rows) if row[1] in ("vor", "ndb")]
        self.assertEqual(len(features), len(station_numbers))
        placed = placed_station_numbers(self.rows)
        xml = {f: export(paths, f, EXAMPLES).decode("utf-8") for f in ("gpx", "kml")}

        def expected(numbers):
            chosen = set(numbers)
            csv_text = csv_records[0] + "".join(csv_records[1 + i] for i in sorted(chosen))
            shown = [f for f, i in zip(features, station_numbers) if i in chosen]
            geojson_text = geojson_lines[0] + ("\n" + ",\n".join(shown) if shown else "") + "\n]}\n"
            want = {"csv": csv_text, "geojson": geojson_text}
            for f in ("gpx", "kml"):
                want[f] = xml_selection(xml[f], f, placed, chosen)
            return want

        def selection(query, kinds=KINDS):
            found = [row for row in expected_matches(self.rows, query, kinds)]
            return [i for i, row in enumerate(self.rows) if any(row is f for f in found)]

        cases = [("everything", lambda: None, list(range(len(self.rows)))),
                 ("a search", lambda: self.set_query("alder"), selection("alder")),
                 ("kinds and a search", lambda: (self.set_query("1"), DRIVER.find_element(
                     "css selector", "input[name=kind][value=vor]").click()), selection("1", ["ndb", "placement", "atis"])),
                 ("nothing", lambda: self.set_query("zzzz"), [])]
        for name, choose, numbers in cases:
            with self.subTest(selection=name):
                self.open_page(self.page)
                choose()
                want = expected(numbers)
                self.assertEqual(self.count_text(), "%d of %d records" % (len(numbers), len(self.rows)))
                if name == "everything":
                    self.assertEqual(want, {f: export(paths, f, EXAMPLES).decode("utf-8") for f in DOWNLOAD_FORMATS})
                for format_name in DOWNLOAD_FORMATS:
                    self.assertEqual(DRIVER.execute_script("return window.pageDownloadText(arguments[0])", format_name),
                                     want[format_name], format_name)
        # The buttons hand the same text over as a file named after the
        # first world, with no request beyond the page's own; GDAL reads
        # the GPX and the KML as it reads worldexport's own for the same
        # records: the stations found, by identifier and offset, at their
        # positions, in one folder per kind and file.
        with tempfile.TemporaryDirectory() as folder:
            DRIVER.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
            self.open_page(self.page)
            DRIVER.get_log("performance")
            self.set_query("alder")
            numbers = selection("alder")
            want = expected(numbers)
            for format_name in DOWNLOAD_FORMATS:
                DRIVER.find_element("css selector", "button[data-download=%s]" % format_name).click()
                path = os.path.join(folder, "WORLD3-selection." + format_name)
                self.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) == len(want[format_name].encode()))
                with open(path, encoding="utf-8", newline="") as f:
                    self.assertEqual(f.read(), want[format_name])
            self.assertEqual([u for u in self.network_requests(self.page) if not u.startswith("blob:")], [])
            # The CSV of one world's records is an edits file for it:
            # worldpatch takes it, a name changed.
            for kind in ("placement", "atis"):
                DRIVER.find_element("css selector", "input[name=kind][value=%s]" % kind).click()
            edits = DRIVER.execute_script("return window.pageDownloadText('csv')").replace(",ALDERMOOR,", ",ALDERMEAD,")
            edits_path = os.path.join(folder, "edits.csv")
            with open(edits_path, "w", encoding="utf-8", newline="") as f:
                f.write(edits)
            # The build puts the programs side by side in its bin/.
            patcher = os.path.join(os.path.dirname(EXPORTER), "worldpatch")
            patched = subprocess.run([patcher, "--dry-run", "WORLD3.SCX", edits_path], cwd=EXAMPLES,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            self.assertEqual((patched.returncode, patched.stderr), (0, b""))
            self.assertEqual(patched.stdout.decode().splitlines(), ['353 vor name: "ALDERMOOR" -> "ALDERMEAD"',
                                                                    '3325 ndb name: "ALDERMOOR" -> "ALDERMEAD"'])
            found = [self.rows[i] for i in sorted(numbers) if i in set(placed)]
            self.assertEqual({row[1] for row in found}, {"vor", "ndb"})
            for format_name, ident, offset in (("gpx", "name", "worldexport_offset"), ("kml", "Name", "offset")):
                with self.subTest(gdal=format_name):
                    theirs = os.path.join(folder, "worldexport." + format_name)
                    with open(theirs, "w", encoding="utf-8", newline="") as f:
                        f.write(want[format_name])
                    read = gdal_features(os.path.join(folder, "WORLD3-selection." + format_name))
                    self.assertEqual(read, gdal_features(theirs))
                    self.assertEqual([(f["fields"][ident], f["fields"][offset]) for f in read],
                                     [(row[3], row[2]) for row in found])
                    for feature, row in zip(read, found):
                        lon, lat = feature["geometry"].split("(")[1].rstrip(")").split()[:2]
                        self.assertAlmostEqual(float(lon), float(row[6]), places=9)
                        self.assertAlmostEqual(float(lat), float(row[5]), places=9)
                        if format_name == "kml":
                            self.assertEqual(feature["layer"], "%ss of %s" % (row[1].upper(), row[0]))
        self.assert_no_console_errors()

    def test_columns_and_details_follow_the_fields_of_the_data(self):
        # A field the script has never heard of, put into the page's data
        # before the last: it gets its header, its cells, its details line
        # and its sort, all in the table's order.
        with open(self.page, encoding="utf-8") as f:
            page = f.read()
        start = page.index('<script type="application/json" id="data">') + len('<script type="application/json" id="data">')
        end = page.index("</script>", start)
        data = json.loads(page[start:end])
        names = [field["name"] for field in data["fields"]]
        self.assertEqual(names, FIELDS)
        data["fields"].insert(len(names) - 1, {"name": "depth_m", "type": "integer", "unit": "m"})
        data["depth_m"] = [len(self.rows) - i if i % 3 else None for i in range(len(self.rows))]
        text = json.dumps(data, ensure_ascii=True, separators=(",", ":")).replace("<", "\\u003c")
        page_path = os.path.join(self.tmp.name, "more_fields.html")
        with open(page_path, "w", encoding="utf-8") as f:
            f.write(page[:start] + text + page[end:])
        self.open_page(page_path)
        fields = FIELDS[:-1] + ["depth_m"] + FIELDS[-1:]
        heads = DRIVER.execute_script(
            "return Array.prototype.map.call(document.querySelectorAll('#records th'), function (th) {"
            " return [th.dataset.column, th.title]; })")
        self.assertEqual([h[0] for h in heads], fields)
        self.assertEqual(heads[fields.index("depth_m")][1], "Sort by depth_m (m)")
        self.assertEqual(heads[fields.index("frequency_khz")][1], "Sort by frequency_khz (kHz)")
        expected = [row[:-1] + [str(data["depth_m"][i]) if data["depth_m"][i] is not None else ""] + row[-1:]
                    for i, row in enumerate(self.rows)]
        self.assertEqual(self.table_rows()[0], as_table_shows_all(expected))
        self.click_row(4)
        self.assertEqual(self.details(), dict(zip(fields, expected[4])))
        DRIVER.find_element("css selector", "#records th[data-column=depth_m]").click()
        at = fields.index("depth_m")
        present = sorted((r for r in expected if r[at] != ""), key=lambda r: int(r[at]))
        self.assertEqual(self.table_rows()[0], as_table_shows_all(present + [r for r in expected if r[at] == ""]))
        self.assert_no_console_errors()

    def test_drag_wheel_and_buttons_move_the_view(self):
        from selenium.webdriver.common.action_chains import ActionChains
        view = lambda: DRIVER.execute_script("return Object.assign({}, window.pageView)")  # noqa: E731
        start = view()
        map_element = DRIVER.find_element("id", "map")
        ActionChains(DRIVER).move_to_element(map_element).click_and_hold().move_by_offset(100, 50).release().perform()
        moved = view()
        scale = 2 ** start["zoom"]
        self.assertLess(moved["longitude"], start["longitude"])
        self.assertAlmostEqual(mercator_y(moved["latitude"]) - mercator_y(start["latitude"]), 50 / scale, delta=2 / scale)
        DRIVER.find_element("id", "zoom-in").click()
        self.assertAlmostEqual(view()["zoom"], moved["zoom"] + 1)
        DRIVER.find_element("id", "zoom-out").click()
        DRIVER.find_element("id", "zoom-out").click()
        self.assertAlmostEqual(view()["zoom"], moved["zoom"] - 1)
        before = view()["zoom"]
        from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
        ActionChains(DRIVER).scroll_from_origin(ScrollOrigin.from_element(map_element), 0, -300).perform()
        self.wait_for(lambda: view()["zoom"] > before)

    def test_the_url_keeps_the_view_search_kinds_and_sort(self):
        self.set_query("alder")
        DRIVER.find_element("css selector", "input[name=kind][value=ndb]").click()
        DRIVER.find_element("css selector", "#records th[data-column=name]").click()
        DRIVER.find_element("id", "zoom-in").click()
        view = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        count = self.count_text()
        rows = self.table_rows()[0]
        self.wait_for(lambda: "q=alder" in DRIVER.current_url and "sort=name" in DRIVER.current_url)
        time.sleep(0.3)
        url = DRIVER.current_url
        DRIVER.get("about:blank")
        DRIVER.get(url)
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))
        self.assertEqual(DRIVER.find_element("id", "search").get_attribute("value"), "alder")
        self.assertFalse(DRIVER.find_element("css selector", "input[name=kind][value=ndb]").is_selected())
        self.assertEqual(self.count_text(), count)
        self.assertEqual(self.table_rows()[0], rows)
        again = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        for key in ("longitude", "latitude", "zoom"):
            self.assertAlmostEqual(again[key], view[key], places=3)


def _stable_descending(rows, key):
    """Rows by key, largest first, equal keys in file order."""
    import functools

    def compare(a, b):
        ka, kb = key(a), key(b)
        return -1 if ka > kb else 1 if ka < kb else 0
    return sorted(rows, key=functools.cmp_to_key(compare))


class HostilePage(PageTest):
    def test_hostile_texts_show_as_text_and_run_nothing(self):
        with tempfile.TemporaryDirectory() as tmp:
            world = os.path.join(tmp, "<img src=x onerror=alert(9)>.scx")
            subprocess.run([MAKE_HOSTILE, world], check=True)
            page = os.path.join(tmp, "hostile.html")
            export([world], "html", tmp, page)
            rows = csv_rows([world], tmp)
            DRIVER.get("about:blank")
            DRIVER.get_log("browser")
            DRIVER.get_log("performance")
            # Any alert, confirm or prompt the page might reach is recorded.
            script = DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                window.__dialogs = [];
                ['alert', 'confirm', 'prompt'].forEach(function (name) {
                  window[name] = function (m) { window.__dialogs.push(name + ':' + m); };
                });"""})
            try:
                self.open_page(page)
                time.sleep(0.3)
                self.assertEqual(self.count_text(), "%d of %d records" % (len(rows), len(rows)))
                shown, _ = self.table_rows()
                self.assertEqual(shown, as_table_shows_all(rows))
                self.assertTrue(any("</script><img src=x onerror=alert(1)>" in r[11] for r in shown))
                # Show every record in the details too.
                for index in range(len(rows)):
                    DRIVER.execute_script("arguments[0].scrollTop = 0", DRIVER.find_element("id", "table-pane"))
                    next_frame()
                    DRIVER.find_element("css selector", "#records tr[data-row='%d']" % index).click()
                    self.assertEqual(SamplePage.details(self), dict(zip(FIELDS, rows[index])))
                # Every text downloads as worldexport writes it, quotes, line
                # breaks and control bytes included.
                for format_name in DOWNLOAD_FORMATS:
                    self.assertEqual(DRIVER.execute_script("return window.pageDownloadText(arguments[0])", format_name),
                                     export([world], format_name, tmp).decode("utf-8"), format_name)
                self.assertEqual(DRIVER.execute_script("return window.__dialogs"), [])
                counts = DRIVER.execute_script("""
                    var out = {};
                    ['img', 'iframe', 'svg', 'b', 'style', 'script'].forEach(function (t) {
                      out[t] = document.getElementsByTagName(t).length; });
                    return out;""")
                self.assertEqual(counts, {"img": 0, "iframe": 0, "svg": 0, "b": 0, "style": 1, "script": 2})
                self.assertEqual(DRIVER.title, "Records of " + world)
                self.assert_no_console_errors()
                self.assertEqual(self.network_requests(page), [])
            finally:
                DRIVER.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})


class LargePage(PageTest):
    def test_a_large_world_loads_and_keeps_few_rows(self):
        with tempfile.TemporaryDirectory() as tmp:
            world = os.path.join(tmp, "big.scx")
            subprocess.run([MAKE_WORLD, "navaids", "20000000", world], check=True)
            page = os.path.join(tmp, "big.html")
            export([world], "html", tmp, page)
            rows = csv_rows([world], tmp)
            self.assertEqual(len(rows), 436144)
            DRIVER.set_page_load_timeout(120)
            self.open_page(page)
            self.assertEqual(self.count_text(), "436144 of 436144 records")
            pane = DRIVER.find_element("id", "table-pane")
            for where in ("p.scrollHeight / 2", "p.scrollHeight"):
                DRIVER.execute_script("var p = arguments[0]; p.scrollTop = " + where, pane)
                next_frame()
                self.assertLessEqual(DRIVER.execute_script("return document.querySelectorAll('tr').length"), 200)
            last = DRIVER.execute_script("""
                var trs = document.querySelectorAll('#records tbody tr.row'); var tr = trs[trs.length - 1];
                return [Number(tr.dataset.row), Array.prototype.map.call(tr.cells, function (td) {
                  return td.textContent; })];""")
            self.assertEqual(last, [len(rows) - 1, as_table_shows(rows[-1])])
            self.set_query("alder")
            expected = expected_matches(rows, "alder")
            self.assertEqual(self.count_text(), "%d of %d records" % (len(expected), len(rows)))
            DRIVER.execute_script("arguments[0].scrollTop = 0", pane)
            next_frame()
            first = DRIVER.execute_script("""
                var tr = document.querySelector('#records tbody tr.row');
                return Array.prototype.map.call(tr.cells, function (td) { return td.textContent; });""")
            self.assertEqual(first, as_table_shows(expected[0]))
            self.assertLessEqual(DRIVER.execute_script("return document.querySelectorAll('tr').length"), 200)
            self.assert_no_console_errors()


class CraftedPages(PageTest):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def page_of(self, world_kind, maker=None):
        """The page and CSV rows of a world made by make_page_test_world (or
        by maker, given the path)."""
        world = os.path.join(self.tmp.name, world_kind + ".scx")
        if not os.path.exists(world):
            subprocess.run(maker(world) if maker else [MAKE_PAGE_WORLD, world_kind, world], check=True)
        page = os.path.join(self.tmp.name, world_kind + ".html")
        export([world], "html", self.tmp.name, page)
        rows = csv_rows([world], self.tmp.name)
        DRIVER.get("about:blank")
        DRIVER.get_log("browser")
        self.open_page(page)
        return rows

    def shown_kinds(self):
        return DRIVER.execute_script(
            "return Array.prototype.filter.call(document.querySelectorAll('input[name=kind]'), function (b) {"
            " return !b.closest('label').hidden; }).map(function (b) { return b.value; })")

    def set_view(self, lon, lat, zoom):
        DRIVER.execute_script(
            "Object.assign(window.pageView, {longitude: arguments[0], latitude: arguments[1], zoom: arguments[2]});"
            "window.dispatchEvent(new Event('resize'));", lon, lat, zoom)
        next_frame()
        return DRIVER.execute_script("return window.worldPage.drawn()")

    def test_a_box_of_one_degree_keeps_its_shape_at_60_n_and_at_the_equator(self):
        # The corners of each box as drawn() places them, each held against
        # the canvas (a VOR's blue at its centre); the box at 60 N is half
        # as wide as tall, the one at the equator square; the scale bar's
        # kilometres follow the centre's latitude.
        self.page_of("boxes")
        for band, south, wide_over_tall in (("N", 60, 1 / (mercator_y(61) - mercator_y(60))),
                                            ("E", 0, 1 / (mercator_y(1) - mercator_y(0)))):
            with self.subTest(band=band):
                drawn = self.set_view(10.5, south + 0.5, 7)
                at = {s["ident"]: (s["x"], s["y"]) for s in drawn["symbols"] if s["ident"].startswith(band)}
                self.assertEqual(sorted(at), sorted(band + c for c in ("SW", "SE", "NW", "NE")))
                wide = at[band + "SE"][0] - at[band + "SW"][0]
                tall = at[band + "SW"][1] - at[band + "NW"][1]
                self.assertAlmostEqual(wide, 2 ** 7, delta=1)
                self.assertAlmostEqual(wide / tall, wide_over_tall, delta=0.01)
                self.assertAlmostEqual(wide / tall, 0.5 if south == 60 else 1.0, delta=0.02)
                for x, y in at.values():
                    pixel = DRIVER.execute_script(
                        "var c = document.getElementById('station-layer'), r = window.devicePixelRatio || 1;"
                        "return Array.from(c.getContext('2d').getImageData(Math.round(arguments[0] * r),"
                        " Math.round(arguments[1] * r), 1, 1).data);", x, y)
                    self.assertEqual(pixel, [0x1c, 0x4f, 0x9c, 255])
                km_pixels = DRIVER.execute_script(
                    "var b = document.getElementById('scale-km'); return [parseFloat(b.textContent), b.offsetWidth];")
                import math
                km_per_pixel = 111.32 * math.cos(math.radians(south + 0.5)) / 2 ** 7
                self.assertAlmostEqual(km_pixels[0] / km_per_pixel, km_pixels[1], delta=3)

    def legend_swatches(self):
        """Per legend entry, the colours of its swatch's pixels (r,g,b,a where
        a is not 0) and the entry's words."""
        return DRIVER.execute_script("""
            var out = {};
            document.querySelectorAll('#legend [data-kind]').forEach(function (mark) {
              if (mark.hidden) return;
              var c = mark.querySelector('canvas'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
              var seen = {};
              for (var i = 0; i < d.length; i += 4) if (d[i + 3] > 0) seen[[d[i], d[i + 1], d[i + 2], d[i + 3]].join(',')] = 1;
              out[mark.dataset.kind] = [Object.keys(seen).sort(), mark.textContent.trim()];
            });
            return out;""")

    def test_the_legend_shows_the_symbols_as_the_map_draws_them(self):
        # At the world's view the shared world is dots: each swatch a square
        # of its dot's one colour, the VOR over an NDB's among them; zoomed
        # in, symbols: the VOR's hexagon white inside its blue, the site's
        # ring with it.
        self.page_of("shared")
        swatches = self.legend_swatches()
        self.assertEqual(swatches["vor"][0], ["28,79,156,255"])
        self.assertEqual(swatches["site"], [["140,191,105,255"], "VOR over NDB"])
        # Translucent, as on the map (its colour read back through the
        # canvas's premultiplied alpha, to a unit).
        self.assertEqual(len(swatches["ndb"][0]), 1)
        for got, want in zip(map(int, swatches["ndb"][0][0].split(",")), (160, 48, 111, 170)):
            self.assertLessEqual(abs(got - want), 1, swatches["ndb"])
        drawn = self.set_view(-90, 14, 8)
        self.assertTrue(any(s["kind"] == "vor+ndb" for s in drawn["symbols"]))
        swatches = self.legend_swatches()
        self.assertIn("255,255,255,255", swatches["vor"][0])
        self.assertIn("28,79,156,255", swatches["vor"][0])
        self.assertEqual(swatches["site"][1], "VOR and NDB on one site")
        self.assertIn("160,48,111,255", swatches["site"][0])

    def test_a_vor_and_an_ndb_within_a_tenth_of_a_mile_are_one_symbol_with_one_label(self):
        self.page_of("boxes")
        drawn = self.set_view(-39.995, 30.002, 14)
        by_ident = {s["ident"]: s for s in drawn["symbols"]}
        self.assertEqual(sorted(by_ident), ["APT", "SAM/EAS", "TWO"])
        self.assertEqual(by_ident["SAM/EAS"]["kind"], "vor+ndb")
        site = [s["ident"] for s in drawn["symbols"]].index("SAM/EAS")
        self.assertEqual([l["text"] for l in drawn["labels"] if l["of"] == site], ["SAM 108.00 / EAS 344"])
        self.assertEqual(sorted(l["text"] for l in drawn["labels"]), ["APT 352", "SAM 108.00 / EAS 344", "TWO 108.00"])

    def labels_are_clear(self, drawn):
        """Every label on the canvas, clear of the furniture, of the other
        labels and of every symbol but its own; returns how many."""
        def overlap(a, b):
            return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
        width, height = drawn["canvas"][2], drawn["canvas"][3]
        labels, symbols = drawn["labels"], drawn["symbols"]
        for k, label in enumerate(labels):
            box = label["box"]
            self.assertTrue(0 <= box[0] and 0 <= box[1] and box[2] <= width and box[3] <= height, label)
            self.assertTrue(label["text"].startswith(symbols[label["of"]]["ident"].split("/")[0]), label)
            for other in labels[k + 1:]:
                self.assertFalse(overlap(box, other["box"]), (label, other))
            for index, symbol in enumerate(symbols):
                if index != label["of"]:
                    self.assertFalse(overlap(box, symbol["box"]), (label, symbol))
            for item in drawn["furniture"]:
                self.assertFalse(overlap(box, item["box"]), (label, item))
            # No label crosses a VOR's course tick, its own VOR's included:
            # the tick's line, read every half pixel past its symbol's box.
            for symbol in symbols:
                if "tick" not in symbol:
                    continue
                x0, y0, x1, y1 = symbol["tick"]
                for step in range(29):
                    x, y = x0 + (x1 - x0) * step / 28, y0 + (y1 - y0) * step / 28
                    sb = symbol["box"]
                    if sb[0] < x < sb[2] and sb[1] < y < sb[3]:
                        continue
                    self.assertFalse(box[0] < x < box[2] and box[1] < y < box[3], (label, symbol))
        return len(labels)

    def label_ink(self, drawn):
        """Per label, how many of the canvas's pixels in its box are opaque
        and dark (the text, not its white halo)."""
        return DRIVER.execute_script("""
            var c = document.getElementById('station-layer'), r = window.devicePixelRatio || 1, g = c.getContext('2d');
            return arguments[0].map(function (label) {
              var b = label.box, x = Math.round(b[0] * r), y = Math.round(b[1] * r);
              var d = g.getImageData(x, y, Math.max(1, Math.round((b[2] - b[0]) * r)), Math.max(1, Math.round((b[3] - b[1]) * r))).data;
              var n = 0;
              for (var i = 0; i < d.length; i += 4) if (d[i + 3] > 200 && d[i] + d[i + 1] + d[i + 2] < 450) n++;
              return n;
            });""", drawn["labels"])

    def assert_furniture_laid_out(self, drawn):
        """The furniture drawn() tells lies where the page lays it out now."""
        laid_out = DRIVER.execute_script("""
            var m = document.getElementById('map').getBoundingClientRect(), out = {};
            ['legend', 'scale', 'zoom'].forEach(function (id) {
              var r = document.getElementById(id).getBoundingClientRect();
              out[id] = [r.left - m.left, r.top - m.top, r.right - m.left, r.bottom - m.top]; });
            return out;""")
        names = [item["name"] for item in drawn["furniture"] if item["name"] != "graticule"]
        self.assertEqual(sorted(names), ["legend", "scale", "zoom"])
        for item in drawn["furniture"]:
            if item["name"] != "graticule":
                for got, want in zip(item["box"], laid_out[item["name"]]):
                    self.assertAlmostEqual(got, want, delta=0.5, msg=item)

    def test_labels_keep_clear_of_symbols_labels_furniture_and_edges_at_every_zoom(self):
        # A crowded world at a middle zoom (many hundreds of symbols), nearer
        # in, and with the legend, scale bar and graticule over stations: the
        # labels drawn() reports keep clear, and each is ink on the canvas
        # where it says.
        rows = self.page_of("clustered", lambda path: [MAKE_WORLD, "clustered", "6000", path])
        for lon, lat, zoom, fewest in ((5, 50, 2.5, 600), (5, 50, 3, 300), (5, 50, 4.5, 200), (5, 50, 6, 50)):
            with self.subTest(zoom=zoom):
                drawn = self.set_view(lon, lat, zoom)
                self.assertGreater(len(drawn["symbols"]), fewest)
                self.assertIn("legend", [f["name"] for f in drawn["furniture"]])
                self.assertIn("graticule", [f["name"] for f in drawn["furniture"]])
                self.assert_furniture_laid_out(drawn)
                self.assertGreater(self.labels_are_clear(drawn), 15)
                self.assertGreater(sum(1 for symbol in drawn["symbols"] if "tick" in symbol), 10)
                ink = self.label_ink(drawn)
                self.assertTrue(all(n >= 8 for n in ink), ink)
                # VORs are labelled before NDBs: no NDB has a label where a
                # VOR has none but for want of room, so of the labelled
                # symbols the VORs' share is at least their share of all.
                kinds = [drawn["symbols"][l["of"]]["kind"] for l in drawn["labels"]]
                shown = [s["kind"] for s in drawn["symbols"]]
                self.assertGreaterEqual(kinds.count("vor") / len(kinds), shown.count("vor") / len(shown))
        # Zoomed by its buttons, not through a resize: the scale bar's new
        # length is where drawn() says.
        for button in ("zoom-out", "zoom-out", "zoom-in"):
            DRIVER.find_element("id", button).click()
            next_frame()
            drawn = DRIVER.execute_script("return window.worldPage.drawn()")
            self.assert_furniture_laid_out(drawn)
            self.labels_are_clear(drawn)
        self.assertTrue(rows)

    def layer_pixels(self, boxes):
        """Per box (CSS pixels), how many of the station layer's opaque pixels
        in it are the degree labels' grey (within 30 a channel), white (their
        halo) and a VOR's blue (a dot)."""
        return DRIVER.execute_script("""
            var c = document.getElementById('station-layer'), r = window.devicePixelRatio || 1, g = c.getContext('2d');
            function near(d, i, rgb, within) {
              return d[i + 3] === 255 && Math.abs(d[i] - rgb[0]) <= within && Math.abs(d[i + 1] - rgb[1]) <= within &&
                  Math.abs(d[i + 2] - rgb[2]) <= within;
            }
            return arguments[0].map(function (b) {
              var d = g.getImageData(Math.round(b[0] * r), Math.round(b[1] * r), Math.max(1, Math.round((b[2] - b[0]) * r)),
                                     Math.max(1, Math.round((b[3] - b[1]) * r))).data, n = [0, 0, 0];
              for (var i = 0; i < d.length; i += 4) {
                if (near(d, i, [0x5f, 0x6f, 0x7f], 30)) n[0]++;
                if (near(d, i, [255, 255, 255], 0)) n[1]++;
                if (near(d, i, [0x1c, 0x4f, 0x9c], 0)) n[2]++;
              }
              return n;
            });""", boxes)

    def test_the_legend_and_the_scale_bar_hide_the_dots_beneath_them(self):
        # Dense dots run under both. What the screen shows of each is the
        # same with the stations' layer shown and hidden: nothing of the
        # dots shows through.
        self.page_of("clustered", lambda path: [MAKE_WORLD, "clustered", "6000", path])
        drawn = self.set_view(-100, 20, 2)
        self.assertEqual(drawn["symbols"], [])
        for name in ("legend", "scale"):
            with self.subTest(furniture=name):
                box = next(f["box"] for f in drawn["furniture"] if f["name"] == name)
                self.assertGreater(self.layer_pixels([box])[0][2], 20)
                rect = DRIVER.execute_script(
                    "var r = document.getElementById(arguments[0]).getBoundingClientRect();"
                    "return {x: r.left, y: r.top, width: r.width, height: r.height, scale: 1};", name)
                shots = []
                for visibility in ("", "hidden"):
                    DRIVER.execute_script("document.getElementById('station-layer').style.visibility = arguments[0]", visibility)
                    shots.append(DRIVER.execute_cdp_cmd("Page.captureScreenshot", {"clip": rect})["data"])
                DRIVER.execute_script("document.getElementById('station-layer').style.visibility = ''")
                self.assertEqual(shots[0], shots[1])

    def test_the_degree_labels_are_drawn_over_dense_dots(self):
        # Dots lie in the boxes of several degree labels; each label is on
        # the stations' layer, above them: its grey text in its white halo.
        self.page_of("clustered", lambda path: [MAKE_WORLD, "clustered", "6000", path])
        drawn = self.set_view(5, -10, 2)
        self.assertEqual(drawn["symbols"], [])
        boxes = [f["box"] for f in drawn["furniture"] if f["name"] == "graticule"]
        self.assertGreater(len(boxes), 8)
        counts = self.layer_pixels(boxes)
        self.assertGreaterEqual(sum(1 for n in counts if n[2] > 0), 3, counts)
        for box, (ink, halo, dots) in zip(boxes, counts):
            self.assertGreaterEqual(ink, 4, (box, counts))
            self.assertGreaterEqual(halo, 15, (box, counts))

    def test_matches_stand_out_at_the_worlds_view(self):
        # Thousands of stations drawn as dots; a search's few matches are
        # drawn at least 8 pixels across, in a white halo, labelled.
        self.page_of("clustered", lambda path: [MAKE_WORLD, "clustered", "6000", path])
        DRIVER.find_element("id", "fit").click()
        next_frame()
        self.assertEqual(DRIVER.execute_script("return window.worldPage.drawn().symbols.length"), 0)
        ident = DRIVER.execute_script(
            "var d = JSON.parse(document.getElementById('data').textContent);"
            "for (var i = 0; i < d.kind.length; i++) if (d.kind[i] === 'v') return d.ident[i];")
        SamplePage.set_query(self, ident)
        next_frame()
        drawn = DRIVER.execute_script("return window.worldPage.drawn()")
        self.assertGreaterEqual(len(drawn["symbols"]), 1)
        for symbol in drawn["symbols"]:
            self.assertEqual(symbol["ident"], ident)
            self.assertGreaterEqual(symbol["box"][2] - symbol["box"][0], 8)
            colours = DRIVER.execute_script("""
                var c = document.getElementById('station-layer'), r = window.devicePixelRatio || 1, g = c.getContext('2d');
                function at(x, y) { return Array.from(g.getImageData(Math.round(x * r), Math.round(y * r), 1, 1).data); }
                var x = arguments[0], y = arguments[1];
                return [at(x, y), at(x - 3, y - 3), at(x + 3, y + 3), at(x - 5, y), at(x + 5, y), at(x, y - 5)];""",
                symbol["x"], symbol["y"])
            for inside in colours[:3]:
                self.assertEqual(inside[:3], [0x1c, 0x4f, 0x9c], colours)
            probes = [(-5, 0), (5, 0), (0, -5)]
            for (dx, dy), halo in zip(probes, colours[3:]):
                px, py = symbol["x"] + dx, symbol["y"] + dy
                if any(o is not symbol and o["box"][0] - 2 <= px <= o["box"][2] + 2 and o["box"][1] - 2 <= py <= o["box"][3] + 2
                       for o in drawn["symbols"]):
                    continue  # another match's square lies there
                self.assertTrue(all(v >= 240 for v in halo), colours)
        self.assertGreaterEqual(len(drawn["labels"]), 1)
        self.labels_are_clear(drawn)

    def station_layer_digest(self, layer="station-layer"):
        """The layer's pixels as a hash (FNV-1a over its RGBA words) and the
        number of pixels not blank."""
        return DRIVER.execute_script("""
            var c = document.getElementById(arguments[0]);
            var d = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
            var h = 0x811c9dc5, inked = 0;
            for (var i = 0; i < d.length; i++) { h = Math.imul(h ^ d[i], 16777619) >>> 0; if (d[i] !== 0) inked++; }
            return [h, inked];""", layer)

    def test_a_keystroke_over_the_faint_dots_of_its_view_draws_what_a_fresh_page_draws(self):
        # Once the view has stood still, a search's frame copies the faint
        # dots of every station not hidden and draws the matches over them.
        # It must be, to the pixel, the frame a page opened on the same URL
        # draws dot by dot before any such picture exists: with the kinds as
        # they were, after a kind is turned off (the picture made again, not
        # one that still holds the hidden NDBs), at a ratio of 2 (dots in CSS
        # pixels, scaled up), and for two letters typed on.
        self.page_of("clustered_more", lambda path: [MAKE_WORLD, "clustered", "12000", path])
        page = os.path.join(self.tmp.name, "clustered_more.html")
        try:
            for name, ratio, kinds_off, query in (("one letter", 1, [], "a"), ("a kind off", 1, ["ndb"], "e"),
                                                  ("ratio 2", 2, [], "s"), ("two letters", 1, [], "an")):
                with self.subTest(name):
                    DRIVER.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": 1280, "height": 800, "deviceScaleFactor": ratio, "mobile": False})
                    DRIVER.get("about:blank")
                    self.open_page(page)
                    # A view the URL writes exactly, so that the fresh page
                    # opens on the same one.
                    made = lambda: DRIVER.execute_script("return window.pageTimings.faintPictures")  # noqa: E731
                    self.set_view(0, 10, 1.6)
                    # Any picture made from here on is of this view.
                    before = made()
                    self.wait_for(lambda: made() > before)
                    for kind in kinds_off:
                        before = made()
                        DRIVER.find_element("css selector", "input[name=kind][value=%s]" % kind).click()
                        self.wait_for(lambda: made() > before)
                    SamplePage.set_query(self, query)
                    self.assertTrue(DRIVER.execute_script("return window.pageTimings.lastFrameCopiedFaint"))
                    # The base is kept from the frame before, with its
                    # degree labels noted again as furniture.
                    typed = [self.station_layer_digest(), self.station_layer_digest("land-layer"),
                             DRIVER.execute_script("return window.worldPage.drawn().furniture")]
                    self.wait_for(lambda: "q=" in DRIVER.execute_script("return location.hash"))
                    url = DRIVER.current_url
                    DRIVER.get("about:blank")
                    self.open_page_url(url)
                    fresh = [self.station_layer_digest(), self.station_layer_digest("land-layer"),
                             DRIVER.execute_script("return window.worldPage.drawn().furniture")]
                    self.assertEqual(DRIVER.execute_script("return [window.pageTimings.faintPictures, "
                                                           "window.pageTimings.lastFrameCopiedFaint]"), [0, False])
                    self.assertEqual(DRIVER.find_element("id", "search").get_attribute("value"), query)
                    self.assertGreater(fresh[0][1], 10000)
                    self.assertIn("graticule", [f["name"] for f in fresh[2]])
                    self.assertEqual(typed, fresh)
                    # A resize event clears the canvases even where the map
                    # keeps its size and view: the base is painted again.
                    DRIVER.execute_script("window.dispatchEvent(new Event('resize'))")
                    next_frame()
                    self.assertEqual(self.station_layer_digest("land-layer"), fresh[1])
        finally:
            DRIVER.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_a_searchs_standouts_are_its_best_matches_in_file_order_within_a_rank(self):
        # At the world's view every standout is in sight: of the stations a
        # query finds, the first STANDOUT_MOST (500) by rank and, within a
        # rank, in file order. One letter finds most of the 6,000 stations,
        # and the walk for them stops early; it must not stop before the
        # better ranks are walked to their end.
        rows = self.page_of("clustered", lambda path: [MAKE_WORLD, "clustered", "6000", path])
        stations = [row for row in rows if row[1] in ("vor", "ndb") and row[5] != "" and row[6] != ""]
        for query in ("a", "e", "k", "an", "r"):
            with self.subTest(query=query):
                SamplePage.set_query(self, query)
                next_frame()
                ranked = sorted((match_rank(row, query), at) for at, row in enumerate(stations)
                                if match_rank(row, query) is not None)
                expected = sorted((stations[at][1], stations[at][3]) for rank, at in ranked[:500])
                drawn = DRIVER.execute_script("return window.worldPage.drawn()")
                self.assertEqual(sorted((s["kind"], s["ident"]) for s in drawn["symbols"]), expected)
                self.assertGreater(len(expected), 20)

    def test_the_search_ranks_exact_ident_first_then_prefix_word_substring_frequency(self):
        rows = self.page_of("clash")
        self.assertEqual(self.shown_kinds(), KINDS)
        for query in ["OAN", "oan", "IO", "344", "loan", "34", "t", "T", "o", "i", "f"]:
            with self.subTest(query=query):
                SamplePage.set_query(self, query)
                expected = expected_matches(rows, query)
                self.assertEqual(self.table_rows()[0], as_table_shows_all(expected))
        # The station typed is the first row, and Enter opens it.
        SamplePage.set_query(self, "OAN")
        shown = self.table_rows()[0]
        self.assertEqual([r[3] for r in shown], ["OAN", "OANX", "NOA", "IO", "IOA", "LOAN", "RNE", "", ""])
        DRIVER.find_element("id", "search").send_keys("\ue007")
        self.assertEqual(SamplePage.details(self)["ident"], "OAN")
        view = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        self.assertAlmostEqual(view["latitude"], float(shown[0][5]), places=5)
        # The matches that have a position are drawn; fit takes them all in.
        DRIVER.find_element("id", "fit").click()
        box = DRIVER.execute_script("return window.pageVisibleBox()")
        for row in expected_matches(rows, "OAN"):
            if row[5] != "":
                self.assertTrue(box["south"] <= float(row[5]) <= box["north"], row[3])
                self.assertTrue(box["west"] <= float(row[6]) <= box["east"], row[3])
        self.assert_no_console_errors()

    def test_a_page_under_bbox_holds_only_the_stations_inside(self):
        # Across 180: the four NDBs either side of it, not the Atlantic one;
        # the page's records, its table and its downloads are those of the
        # data formats under the same box.
        self.page_of("pacific")
        world = os.path.join(self.tmp.name, "pacific.scx")
        page = os.path.join(self.tmp.name, "pacific-bbox.html")
        bbox = ["--bbox", "170,-90,-170,90"]
        export(bbox + [world], "html", self.tmp.name, page)
        inside = list(csv.reader(io.StringIO(export(bbox + [world], "csv", self.tmp.name).decode("utf-8"),
                                             newline="")))[1:]
        self.assertEqual([row[3] for row in inside], ["NWA", "NWB", "NEA", "NEB"])
        self.open_page(page)
        self.assertEqual(self.count_text(), "4 of 4 records")
        self.assertEqual(self.table_rows()[0], as_table_shows_all(inside))
        for format_name in DOWNLOAD_FORMATS:
            self.assertEqual(DRIVER.execute_script("return window.pageDownloadText(arguments[0])", format_name),
                             export(bbox + [world], format_name, self.tmp.name).decode("utf-8"), format_name)
        self.assert_no_console_errors()

    def test_fit_takes_the_box_across_180_and_one_match_is_centred(self):
        rows = self.page_of("pacific")
        self.assertEqual(self.shown_kinds(), ["ndb"])
        SamplePage.set_query(self, "of 180")
        DRIVER.execute_script("window.pageTimings.lastFitMs = null")
        DRIVER.find_element("id", "fit").click()
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings.lastFitMs !== null"))
        view = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        # Across 180 the four lie within 177 to 187.5 (-172.5): the centre is
        # near 182.25, that is -177.75, and the map shows them all; the
        # latitude half way between -18.5 and -13 on the map.
        middle = latitude_of_y((mercator_y(-18.5) + mercator_y(-13)) / 2)
        self.assertAlmostEqual(view["longitude"], -177.75, delta=0.01)
        self.assertAlmostEqual(view["latitude"], middle, delta=0.01)
        box = DRIVER.execute_script("return window.pageVisibleBox()")
        self.assertLess(box["east"] - box["west"], 60)
        for row in rows[:4]:
            lon = float(row[6]) % 360
            self.assertTrue(box["west"] % 360 <= lon <= box["east"] % 360 + (360 if box["east"] % 360 < box["west"] % 360 else 0) or
                            box["west"] % 360 <= lon + 360 <= box["east"] % 360 + 360, row[3])
        # The switch keeps the four in view across 180, not the Atlantic one.
        DRIVER.find_element("id", "in-view").click()
        self.assertEqual(self.count_text(), "4 of 5 records in view")
        self.assertEqual(sorted(r[3] for r in self.table_rows()[0]), ["NEA", "NEB", "NWA", "NWB"])
        DRIVER.find_element("id", "in-view").click()
        # Two, the B ones at 177 and -172.5, have the same box across 180.
        SamplePage.set_query(self, "b")
        self.assertEqual(self.count_text(), "2 of 5 records")
        DRIVER.find_element("id", "fit").click()
        view = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        self.assertAlmostEqual(view["longitude"], -177.75, delta=0.01)
        self.assertAlmostEqual(view["latitude"], middle, delta=0.01)
        # One match is centred at a fixed zoom; none leaves fit disabled.
        SamplePage.set_query(self, "atlantic")
        DRIVER.find_element("id", "fit").click()
        view = DRIVER.execute_script("return Object.assign({}, window.pageView)")
        self.assertAlmostEqual(view["longitude"], float(rows[4][6]), places=6)
        self.assertAlmostEqual(view["latitude"], float(rows[4][5]), places=6)
        self.assertEqual(view["zoom"], 8)
        SamplePage.set_query(self, "zzzz")
        self.assertFalse(DRIVER.find_element("id", "fit").is_enabled())

    def test_a_vor_and_an_ndb_on_one_site_both_stay_visible_as_pixels(self):
        # The world's view of 5,580 stations is drawn as pixels. The dot at
        # the middle of the map, once a lone VOR, once a lone NDB and once a
        # site of both is brought there, is read off the canvas: the site of
        # both shows neither kind's colour alone. Read as the page draws a
        # new view dot by dot, and again once it has made its picture of the
        # world, which a later frame copies.
        self.page_of("shared")
        sites = {"vor": (100, 14), "ndb": (30, 14), "both": (-90, 14)}

        def middle_dot(lon, lat):
            DRIVER.execute_script(
                "Object.assign(window.pageView, {longitude: arguments[0], latitude: arguments[1]});"
                "window.dispatchEvent(new Event('resize'));", lon, lat)
            next_frame()
            return DRIVER.execute_script("""
                var c = document.getElementById('station-layer'), x = c.width >> 1, y = c.height >> 1;
                var d = c.getContext('2d').getImageData(x - 1, y - 1, 3, 3).data, seen = {};
                for (var i = 0; i < d.length; i += 4) {
                  if (d[i + 3] === 0) continue;
                  var key = [d[i], d[i + 1], d[i + 2], d[i + 3]].join(',');
                  seen[key] = (seen[key] || 0) + 1;
                }
                var best = null;
                for (var k in seen) if (best === null || seen[k] > seen[best]) best = k;
                return best;""")

        for drawn in ("dot by dot", "from the world's picture"):
            with self.subTest(drawn=drawn):
                dots = {site: middle_dot(*where) for site, where in sites.items()}
                self.assertTrue(all(dots.values()), dots)
                self.assertNotEqual(dots["vor"], dots["ndb"])
                self.assertNotIn(dots["both"], (dots["vor"], dots["ndb"]), dots)
                # Apart from both by far more than the blue and the purple
                # are from each other's neighbours: a third of the RGB cube.
                rgb = {site: [int(v) for v in dots[site].split(",")[:3]] for site in dots}
                for kind in ("vor", "ndb"):
                    self.assertGreater(sum((a - b) ** 2 for a, b in zip(rgb["both"], rgb[kind])) ** 0.5, 100, dots)
                    # And lighter than either by far, so that a dense cluster,
                    # nearly all of it sites of both, does not outweigh the
                    # lone stations about it as a dark blot.
                    self.assertGreater(relative_luminance(rgb["both"]), 2 * relative_luminance(rgb[kind]), dots)
            time.sleep(0.5)
        # (The readbacks themselves make the browser warn, so the console is
        # not held to empty here.)

    def test_a_world_of_texts_says_so_and_gives_the_texts_room(self):
        rows = self.page_of("texts")
        self.assertEqual(self.shown_kinds(), ["placement", "atis"])
        message = DRIVER.find_element("id", "no-positions")
        self.assertTrue(message.is_displayed())
        self.assertIn("no position", message.text)
        self.assertFalse(DRIVER.find_element("id", "land-layer").is_displayed())
        widths = DRIVER.execute_script(
            "var out = {}; document.querySelectorAll('#records th').forEach(function (th) {"
            " out[th.dataset.column] = th.getBoundingClientRect().width; }); return out;")
        # The columns no record holds keep the room of their names only; the
        # texts take what is left, enough for the longest.
        for empty in ("ident", "name", "latitude_deg", "elevation_m", "course_deg"):
            self.assertLess(widths[empty], 130, empty)
        self.assertGreater(widths["text"], 450)
        self.assertEqual(self.table_rows()[0], as_table_shows_all(rows))
        cell = DRIVER.execute_script(
            "var td = document.querySelector('#records tbody tr.row').cells[%d]; return [td.scrollWidth, td.clientWidth];"
            % FIELDS.index("text"))
        self.assertLessEqual(cell[0], cell[1])
        self.assert_no_console_errors()

    def test_in_view_only_keeps_the_stations_in_the_box(self):
        rows = self.page_of("clustered", lambda path: [MAKE_WORLD, "clustered", "6000", path])
        self.assertGreater(len(rows), 1000)
        stations = [r for r in rows if r[1] in ("vor", "ndb") and r[5] != ""]
        for view in ({"longitude": 10, "latitude": 48, "zoom": 4}, {"longitude": -95, "latitude": 38, "zoom": 3.5},
                     {"longitude": 150, "latitude": 10, "zoom": 3}):
            with self.subTest(view=view):
                DRIVER.execute_script("Object.assign(window.pageView, arguments[0]);"
                                      "window.dispatchEvent(new Event('resize'));", view)
                next_frame()
                if not DRIVER.find_element("id", "in-view").is_selected():
                    DRIVER.find_element("id", "in-view").click()
                else:
                    DRIVER.execute_script("window.dispatchEvent(new Event('resize'));")
                    time.sleep(0.4)
                box = DRIVER.execute_script("return window.pageVisibleBox()")
                self.assertFalse(box["allLongitudes"])

                def inside(row):
                    lat, lon = float(row[5]), float(row[6])
                    return box["south"] <= lat <= box["north"] and \
                        (lon - box["west"]) % 360 <= box["east"] - box["west"]
                expected = [r for r in stations if inside(r)]
                self.assertGreater(len(expected), 0)
                self.assertEqual(self.count_text(), "%d of %d records in view" % (len(expected), len(rows)))
                shown = self.table_rows()[0]
                self.assertEqual(shown, as_table_shows_all(expected))
                # The records in view are the stations that worldexport's
                # --bbox takes for the same box (a box past 180 given as
                # one that crosses it), and every download is its export.
                east = box["east"] - 360 if box["east"] > 180 else box["east"]
                west = box["west"] + 360 if box["west"] < -180 else box["west"]
                bbox = ",".join(repr(v) for v in (west, box["south"], east, box["north"]))
                for format_name in DOWNLOAD_FORMATS:
                    want = subprocess.run([EXPORTER, "--format", format_name, "--bbox", bbox,
                                           os.path.join(self.tmp.name, "clustered.scx")],
                                          cwd=self.tmp.name, check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
                    self.assertEqual(DRIVER.execute_script("return window.pageDownloadText(arguments[0])", format_name),
                                     want, format_name)
        # Switched off just after the map moved, the table is every record
        # again and stays so once the moved view's update would have come.
        DRIVER.execute_async_script("""
            var done = arguments[0];
            window.pageView.longitude += 1;
            window.dispatchEvent(new Event('resize'));
            requestAnimationFrame(function () { requestAnimationFrame(function () {
              document.getElementById('in-view').click();
              setTimeout(done, 400);
            }); });""")
        self.assertEqual(self.count_text(), "%d of %d records" % (len(rows), len(rows)))
        self.assert_no_console_errors()


class ScreenPage(PageTest):
    def test_the_map_is_drawn_once_at_the_start_at_its_final_size_at_every_width(self):
        # The bar above the map wraps onto another line at some widths once
        # the page has written the count, after the map's box was first
        # measured: the first frame is drawn at the box's final size, and the
        # box's observer finds nothing to draw again.
        with tempfile.TemporaryDirectory() as tmp:
            page = os.path.join(tmp, "world.html")
            export(["WORLD3.SCX", "WORLD4.SCX"], "html", EXAMPLES, page)
            try:
                for width in range(640, 1700, 40):
                    with self.subTest(width=width):
                        DRIVER.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                               {"width": width, "height": 800, "deviceScaleFactor": 1, "mobile": False})
                        DRIVER.get("about:blank")
                        self.open_page(page)
                        DRIVER.execute_async_script(
                            "var done = arguments[0]; requestAnimationFrame(function () {"
                            " requestAnimationFrame(function () { requestAnimationFrame(done); }); });")
                        draws, box, canvas = DRIVER.execute_script(
                            "var m = document.getElementById('map'), c = document.getElementById('station-layer');"
                            "return [window.pageTimings.draws, [m.clientWidth, m.clientHeight], [c.width, c.height]];")
                        self.assertEqual(canvas, box)
                        self.assertEqual(draws, 1)
            finally:
                DRIVER.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_at_device_pixel_ratio_2_the_map_is_drawn_in_device_pixels(self):
        DRIVER.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1280, "height": 800, "deviceScaleFactor": 2, "mobile": False})
        try:
            with tempfile.TemporaryDirectory() as tmp:
                page = os.path.join(tmp, "world.html")
                export(["WORLD3.SCX", "WORLD4.SCX"], "html", EXAMPLES, page)
                self.open_page(page)
                sizes = DRIVER.execute_script(
                    "var m = document.getElementById('map'); return [m.clientWidth, m.clientHeight,"
                    " document.getElementById('land-layer').width, document.getElementById('station-layer').height];")
                self.assertEqual(sizes[2], sizes[0] * 2)
                self.assertEqual(sizes[3], sizes[1] * 2)
                png = os.path.join(tmp, "screen.png")
                DRIVER.save_screenshot(png)
                if os.environ.get("PAGE_SCREENSHOT"):
                    import shutil
                    shutil.copy(png, os.environ["PAGE_SCREENSHOT"])
                box = DRIVER.execute_script(
                    "var r = document.getElementById('map').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];")
                pixels, w, h = read_png(png)
                self.assertEqual(w, 2560)
                # A map drawn at one pixel a CSS pixel and scaled up has every
                # aligned 2 by 2 block of one colour; lines and text drawn in
                # device pixels do not.
                left, top, width, height = (int(v * 2) for v in box)
                mixed = blocks = 0
                for y in range(top, top + height - 1, 2):
                    row, below = pixels[y], pixels[y + 1]
                    for x in range(left, left + width - 1, 2):
                        block = {row[x], row[x + 1], below[x], below[x + 1]}
                        blocks += 1
                        mixed += len(block) > 1
                self.assertGreater(mixed / blocks, 0.01)
        finally:
            DRIVER.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


class DotsAtRatio2(PageTest):
    def dot_colours(self, zoom):
        """The station layer's pixels by colour (r,g,b,a) as a new zoom's
        first frame draws them, dot by dot, at the world's middle."""
        DRIVER.execute_script(
            "Object.assign(window.pageView, {longitude: 0, latitude: 10, zoom: arguments[0]});"
            "window.dispatchEvent(new Event('resize'));", zoom)
        next_frame()
        return DRIVER.execute_script("""
            var c = document.getElementById('station-layer'), d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            var seen = {};
            for (var i = 0; i < d.length; i += 4) {
              if (d[i + 3] === 0) continue;
              var key = [d[i], d[i + 1], d[i + 2], d[i + 3]].join(',');
              seen[key] = (seen[key] || 0) + 1;
            }
            return seen;""")

    def test_at_device_pixel_ratio_2_dense_dots_are_sharp_squares_twice_as_wide(self):
        # The shared world's 5,580 stations as dots, no two touching: at a
        # ratio of 2 each dot is a square of four times the device pixels it
        # has at 1, in exactly its kind's colour (the VOR over an NDB's
        # among them), with no colour blended at its edges.
        with tempfile.TemporaryDirectory() as tmp:
            world, page = os.path.join(tmp, "shared.scx"), os.path.join(tmp, "shared.html")
            subprocess.run([MAKE_PAGE_WORLD, "shared", world], check=True)
            export([world], "html", tmp, page)
            counts = {}
            try:
                for ratio in (1, 2):
                    DRIVER.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": 1280, "height": 800, "deviceScaleFactor": ratio, "mobile": False})
                    self.open_page(page)
                    self.assertEqual(DRIVER.execute_script("return window.devicePixelRatio"), ratio)
                    counts[ratio] = self.dot_colours(1.6)
                    self.assertEqual(DRIVER.execute_script("return window.worldPage.drawn().symbols.length"), 0)
            finally:
                DRIVER.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        # Read by colour, the degree labels' grey and white aside.
        ndb = [k for k in counts[1] if k.startswith(("160,48,111,", "161,48,111,"))]
        self.assertEqual(len(ndb), 1, counts[1])
        for colour in ["28,79,156,255", "140,191,105,255"] + ndb:
            self.assertGreater(counts[1][colour], 5000)
            self.assertAlmostEqual(counts[2].get(colour, 0) / counts[1][colour], 4, delta=0.04, msg=colour)


def read_png(path):
    """The screenshot's pixels as rows of RGB triples."""
    with open(path, "rb") as f:
        w, h, channels, lines = png.decode_png(f.read())
    rows = [[bytes(line[x * channels:x * channels + 3]) for x in range(w)] for line in lines]
    return rows, w, h


def main():
    global EXPORTER, EXAMPLES, MAKE_HOSTILE, MAKE_WORLD, MAKE_PAGE_WORLD, DRIVER
    if len(sys.argv) < 7:
        sys.exit(__doc__)
    EXPORTER, EXAMPLES, MAKE_HOSTILE, MAKE_WORLD, MAKE_PAGE_WORLD = (os.path.abspath(a) for a in sys.argv[1:6])
    case = sys.argv[6]
    cases = {"sample": SamplePage, "hostile": HostilePage, "large": LargePage, "crafted": CraftedPages,
             "screen": ScreenPage, "ratio2": DotsAtRatio2}
    try:
        DRIVER = browser.start_browser()
    except browser.Unavailable as e:
        print("skipped:", e)
        sys.exit(SKIPPED)
    try:
        loader = unittest.TestLoader()
        if len(sys.argv) > 7:
            loader.testNamePatterns = ["*" + pattern + "*" for pattern in sys.argv[7:]]
        suite = loader.loadTestsFromTestCase(cases[case])
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        browser.stop_browser(DRIVER)
    sys.exit(0 if result.wasSuccessful() else 1)


main()
