#!/usr/bin/python3
"""The page of worldexport --format html in a real browser (headless Chromium
through WebDriver), held to the CSV export of the same files:

    page_browser_test.py WORLDEXPORT EXAMPLES_DIR MAKE_HOSTILE_WORLD MAKE_WORLD CASE [PATTERN...]

CASE is one of sample (the samples' page: loads clean and offline; count,
search, kinds, sorting, rows, details, the map's view and the URL), hostile
(texts that try to run script or add markup), large (a world of 436,144
stations). PATTERNs, if given, run only the tests whose names hold one. Exits 77, for CTest to count the test as skipped, when selenium,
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

SKIPPED = 77
FIELDS = ["file", "kind", "offset", "ident", "name", "latitude_deg", "longitude_deg", "elevation_m", "elevation_ft",
          "frequency_khz", "course_deg", "text", "digest"]
KINDS = ["vor", "ndb", "placement", "atis"]

EXPORTER = EXAMPLES = MAKE_HOSTILE = MAKE_WORLD = None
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


def frequency_label(row):
    """The frequency as the map's labels write it."""
    if row[9] == "":
        return None
    khz = float(row[9])
    if row[1] == "ndb":
        text = "%.1f" % khz
        return text[:-2] if text.endswith(".0") else text
    return "%.2f" % (khz / 1000)


def expected_matches(rows, query, kinds=KINDS):
    found = []
    for row in rows:
        if row[1] not in kinds:
            continue
        label = frequency_label(row)
        texts = [row[3], row[4], row[11]]
        if query == "" or (label is not None and label.startswith(query)) or \
                any(query.lower() in t.lower() for t in texts):
            found.append(row)
    return found


def next_frame():
    """Waits for the page's next two frames: scroll events are handled by then."""
    DRIVER.execute_async_script(
        "var done = arguments[0]; requestAnimationFrame(function () { requestAnimationFrame(done); });")


class PageTest(unittest.TestCase):
    def open_page(self, page):
        DRIVER.get(browser.file_url(page))
        self.wait_for(lambda: DRIVER.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs"))

    def wait_for(self, condition, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.02)
        self.fail("timed out waiting")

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

    def test_rows_show_every_record_as_the_csv_writes_it(self):
        rows, most = self.table_rows()
        self.assertEqual(rows, self.rows)
        self.assertLessEqual(most, 200)

    def test_search_and_kinds_give_the_records_the_csv_says(self):
        # Names in another case, an ident, a VOR's and an NDB's frequency as
        # the labels write them, an ATIS frequency, a word of the texts, and
        # nothing at all.
        for query in ["alder", "VB", "108.2", "108.20", "1367", "1367.7", "132.6", "132.62", "Information", "zzzz",
                      "13", "ALDER", "d i"]:
            with self.subTest(query=query):
                self.set_query(query)
                expected = expected_matches(self.rows, query)
                self.assertEqual(self.count_text(), "%d of %d records" % (len(expected), len(self.rows)))
                self.assertEqual(self.table_rows()[0], expected)
        self.set_query("1")
        for box in DRIVER.find_elements("css selector", "input[name=kind][value=vor], input[name=kind][value=atis]"):
            box.click()
        expected = expected_matches(self.rows, "1", ["ndb", "placement"])
        self.assertEqual(self.count_text(), "%d of %d records" % (len(expected), len(self.rows)))
        self.assertEqual(self.table_rows()[0], expected)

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
                self.assertEqual(self.table_rows()[0], sorted(present, key=key) + absent)
                header.click()
                # Equal values keep file order in both directions.
                descending = _stable_descending(present, key)
                self.assertEqual(self.table_rows()[0], descending + absent)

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
        return DRIVER.execute_script("""
            var out = {};
            document.querySelectorAll('#details dd').forEach(function (dd) { out[dd.dataset.field] = dd.textContent; });
            return out;""")

    def test_columns_and_details_follow_the_fields_of_the_data(self):
        # A field the script has never heard of, put into the page's data
        # before the text: it gets its header, its cells, its details line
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
        self.assertEqual(self.table_rows()[0], expected)
        self.click_row(4)
        self.assertEqual(self.details(), dict(zip(fields, expected[4])))
        DRIVER.find_element("css selector", "#records th[data-column=depth_m]").click()
        at = fields.index("depth_m")
        present = sorted((r for r in expected if r[at] != ""), key=lambda r: int(r[at]))
        self.assertEqual(self.table_rows()[0], present + [r for r in expected if r[at] == ""])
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
        self.assertAlmostEqual(moved["latitude"] - start["latitude"], 50 / scale, delta=2 / scale)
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
                self.assertEqual(shown, rows)
                self.assertTrue(any("</script><img src=x onerror=alert(1)>" in r[11] for r in shown))
                # Show every record in the details too.
                for index in range(len(rows)):
                    DRIVER.execute_script("arguments[0].scrollTop = 0", DRIVER.find_element("id", "table-pane"))
                    next_frame()
                    DRIVER.find_element("css selector", "#records tr[data-row='%d']" % index).click()
                    self.assertEqual(SamplePage.details(self), dict(zip(FIELDS, rows[index])))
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
            self.assertEqual(last, [len(rows) - 1, rows[-1]])
            self.set_query("alder")
            expected = expected_matches(rows, "alder")
            self.assertEqual(self.count_text(), "%d of %d records" % (len(expected), len(rows)))
            DRIVER.execute_script("arguments[0].scrollTop = 0", pane)
            next_frame()
            first = DRIVER.execute_script("""
                var tr = document.querySelector('#records tbody tr.row');
                return Array.prototype.map.call(tr.cells, function (td) { return td.textContent; });""")
            self.assertEqual(first, expected[0])
            self.assertLessEqual(DRIVER.execute_script("return document.querySelectorAll('tr').length"), 200)
            self.assert_no_console_errors()


def main():
    global EXPORTER, EXAMPLES, MAKE_HOSTILE, MAKE_WORLD, DRIVER
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    EXPORTER, EXAMPLES, MAKE_HOSTILE, MAKE_WORLD = (os.path.abspath(a) for a in sys.argv[1:5])
    case = sys.argv[5]
    cases = {"sample": SamplePage, "hostile": HostilePage, "large": LargePage}
    try:
        DRIVER = browser.start_browser()
    except browser.Unavailable as e:
        print("skipped:", e)
        sys.exit(SKIPPED)
    try:
        loader = unittest.TestLoader()
        if len(sys.argv) > 6:
            loader.testNamePatterns = ["*" + pattern + "*" for pattern in sys.argv[6:]]
        suite = loader.loadTestsFromTestCase(cases[case])
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        browser.stop_browser(DRIVER)
    sys.exit(0 if result.wasSuccessful() else 1)


main()
