#!/usr/bin/python3
"""How fast the pages are on a large world, in headless Chromium through
WebDriver, against a page of the same stations made with Leaflet 1.9.4:

    /usr/bin/python3 bench/page_bench.py [BUILD_DIR] [BYTES] [RUNS]

makes a navaid world of BYTES (default 20,000,000) with BUILD_DIR/bench/make_world
(BUILD_DIR defaults to build/release, else build/dev) and a copy with one
station in a hundred renamed (worldpatch), and writes four pages of it: the
export's (worldexport --format html), the findings' (worldcheck --format
html), the diff's of the world and its copy (worlddiff --format html), and
a Leaflet page of the same stations (preferCanvas, one circleMarker each,
over the export page's own land), Leaflet's script and style put inline
from the npm package leaflet@1.9.4 (installed with `npm install -g
leaflet@1.9.4` when missing), so that no page touches the network.

For each page, in a 1280 by 800 window, RUNS times (default 3, the median
kept): the first frame after the load event (when the browser presents
the frame that follows it, from the start of the navigation), the script's
heap once loaded, the slowest and median frame while the map is dragged
in small steps at the world's view and at 3 and 6 steps of zoom in, and
the slowest frame of a zoom (a press of the + button at the world's view).
A frame is the time between one animation frame and the next, as the
browser runs them: drawing and copying to the screen included. Each figure
is printed with its ratio to Leaflet's (below 1: the page is ahead). Then,
for the export page at device pixel ratios 1 and 2, the search keystroke's
own work and that of fit and of the "in view only" switch. Aims at 436,000
stations: first frame within 0.5x Leaflet's; a drag's slowest frame at 33
ms or less at every zoom; a keystroke's work within 50 ms. Prints figures
and asserts nothing.
"""
import csv
import io
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import browser  # noqa: E402

LEAFLET_VERSION = "1.9.4"


def leaflet_files():
    """leaflet.js and leaflet.css of the npm package, installed globally
    when missing (as .ci/run installs world-atlas)."""
    root = subprocess.run(["npm", "root", "-g"], check=True, stdout=subprocess.PIPE).stdout.decode().strip()
    dist = os.path.join(root, "leaflet", "dist")
    package = os.path.join(root, "leaflet", "package.json")
    if not os.path.exists(package) or json.load(open(package))["version"] != LEAFLET_VERSION:
        subprocess.run(["npm", "install", "-g", "leaflet@" + LEAFLET_VERSION], check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(dist, "leaflet.js"), encoding="utf-8") as js, \
            open(os.path.join(dist, "leaflet.css"), encoding="utf-8") as css:
        return js.read(), css.read()


def leaflet_page(export_page, out_path):
    """The stations and the coarse land of the export's page, on a Leaflet
    map of canvas circle markers, every byte inline."""
    text = open(export_page, encoding="utf-8").read()
    start = text.index('<script type="application/json" id="data">') + len('<script type="application/json" id="data">')
    data = json.loads(text[start:text.index("</script>", start)])
    lat, lon, kind = data["latitude_deg"], data["longitude_deg"], data["kind"]
    stations = [[lat[i], lon[i], 1 if kind[i] == "v" else 0] for i in range(len(kind))
                if kind[i] in "vn" and lat[i] is not None and lon[i] is not None and abs(lat[i]) <= 90]
    land = [[[flat[p + 1], flat[p]] for p in range(0, len(flat) - 1, 2)] for flat in data["land"]]
    script, style = leaflet_files()
    # "</script" cannot appear in an inline script; Leaflet's source has none.
    assert "</script" not in script.lower()
    page = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Leaflet %s</title>
<style>%s
html, body, #map { margin: 0; height: 100%%; background: #dfe9f1; }</style>
<script>%s</script></head>
<body><div id="map"></div>
<script type="application/json" id="stations">%s</script>
<script type="application/json" id="land">%s</script>
<script>
var stations = JSON.parse(document.getElementById("stations").textContent);
var land = JSON.parse(document.getElementById("land").textContent);
var map = L.map("map", { preferCanvas: true, worldCopyJump: true }).setView([20, 0], 2);
L.polygon(land, { stroke: true, color: "#c9bfa6", weight: 1, fillColor: "#f3efe3", fillOpacity: 1 }).addTo(map);
for (var i = 0; i < stations.length; i++) {
  var s = stations[i];
  L.circleMarker([s[0], s[1]], { radius: 2, weight: 0, fillOpacity: s[2] ? 1 : 0.67,
                                 fillColor: s[2] ? "#1c4f9c" : "#a0306f" }).addTo(map);
}
</script></body></html>
""" % (LEAFLET_VERSION, style, script, json.dumps(stations, separators=(",", ":")),
       json.dumps(land, separators=(",", ":")))
    with open(out_path, "w", encoding="utf-8") as out:
        out.write(page)
    return len(stations)


def renamed_copy(build, world, out_path, tmp):
    """The world with every hundredth station renamed, through worldpatch."""
    exporter = os.path.join(build, "bin", "worldexport")
    rows = csv.reader(io.StringIO(subprocess.run([exporter, world], check=True, stdout=subprocess.PIPE).stdout
                                  .decode("utf-8"), newline=""))
    header = next(rows)
    at = {name: header.index(name) for name in ("offset", "kind")}
    edits = os.path.join(tmp, "edits.csv")
    with open(edits, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out)
        writer.writerow(["offset", "kind", "name"])
        for n, row in enumerate(rows):
            if n % 100 == 0 and row[at["kind"]] in ("vor", "ndb"):
                writer.writerow([row[at["offset"]], row[at["kind"]], "RENAMED %d" % n])
    subprocess.run([os.path.join(build, "bin", "worldpatch"), "-o", out_path, world, edits], check=True,
                   stdout=subprocess.DEVNULL)


FRAMES_SCRIPT = """
window.benchFrames = []; window.benchFramesOn = true;
(function tick(t) { window.benchFrames.push(t); if (window.benchFramesOn) requestAnimationFrame(tick); })(performance.now());"""


def frames_during(driver, action):
    """The times between the browser's animation frames while action() runs
    and a little after."""
    driver.execute_script(FRAMES_SCRIPT)
    action()
    time.sleep(0.4)
    frames = driver.execute_script("window.benchFramesOn = false; return window.benchFrames")
    return [b - a for a, b in zip(frames[1:], frames[2:])]


def drag(driver, element):
    from selenium.webdriver.common.action_chains import ActionChains
    chain = ActionChains(driver, duration=16)
    chain.move_to_element(element).click_and_hold()
    for step in range(40):
        chain.move_by_offset(6 if step < 20 else -6, 3 if step % 2 else -3)
    chain.release().perform()


def load(driver, url, leaflet):
    """Opens the page; returns the time of the first frame after its load
    event, from the start of the navigation."""
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
        window.addEventListener("load", function () {
          requestAnimationFrame(function () { requestAnimationFrame(function () {
            window.benchFirstFrame = performance.now(); }); }); });"""})
    driver.get("about:blank")
    driver.get(url)
    while driver.execute_script("return window.benchFirstFrame === undefined ? null : window.benchFirstFrame") is None:
        time.sleep(0.02)
    first = driver.execute_script("return window.benchFirstFrame")
    if not leaflet:
        while driver.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs") is None:
            time.sleep(0.02)
    time.sleep(0.5)
    return first


def zoom_in(driver, leaflet, steps):
    from selenium.webdriver.common.by import By
    button = driver.find_element(By.CSS_SELECTOR, ".leaflet-control-zoom-in" if leaflet else "#zoom-in")
    for _ in range(steps):
        button.click()
        time.sleep(0.6 if leaflet else 0.2)


def measure_page(driver, url, leaflet):
    from selenium.webdriver.common.by import By
    figures = {}
    figures["first frame after load (ms)"] = load(driver, url, leaflet)
    driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    figures["heap (MB)"] = driver.execute_cdp_cmd("Runtime.getHeapUsage", {})["usedSize"] / 1e6
    element = driver.find_element(By.ID, "map")
    if leaflet:
        driver.execute_script("map.setView([20, 0], 2, { animate: false });")
    else:
        driver.execute_script("Object.assign(window.pageView, {longitude: 0, latitude: 20, zoom: Math.log2(1000 / 360)});"
                              "window.dispatchEvent(new Event('resize'));")
    time.sleep(0.5)
    gaps = frames_during(driver, lambda: zoom_in(driver, leaflet, 1))
    figures["zoom: slowest frame (ms)"] = max(gaps)
    zoomed = 1
    for steps in (0, 3, 6):
        zoom_in(driver, leaflet, steps - zoomed if steps > zoomed else 0)
        zoomed = max(zoomed, steps)
        time.sleep(0.5)
        gaps = frames_during(driver, lambda: drag(driver, element))
        name = "world's view" if steps == 0 else "%d steps in" % steps
        if steps == 0:
            # The first drag is at the world's view zoomed in one step (the
            # zoom measured above); both maps are then at the same scale.
            name = "world's view, one step in"
        figures["drag at the %s: median frame (ms)" % name] = statistics.median(gaps)
        figures["drag at the %s: slowest frame (ms)" % name] = max(gaps)
    return figures


def measure_controls(driver, page):
    """The export page's own timings: a keystroke's work, fit, the switch."""
    from selenium.webdriver.common.by import By
    load(driver, browser.file_url(page), False)
    box = driver.find_element(By.ID, "search")
    work = []
    for key in "ALDER":
        driver.execute_script("window.pageTimings.lastUpdateMs = null")
        box.send_keys(key)
        while True:
            done = driver.execute_script("return window.pageTimings.lastUpdateMs")
            if done is not None:
                break
            time.sleep(0.002)
        work.append(done)
    count = driver.execute_script("return document.getElementById('count').textContent")
    print("  search keystroke ('ALDER', then %s): page work median %.1f ms, slowest %.1f ms (aim: < 50)" %
          (count, statistics.median(work), max(work)))
    for name, element, timing in (("fit", "fit", "lastFitMs"), ("in view only, on", "in-view", "lastViewSwitchMs"),
                                  ("in view only, off", "in-view", "lastViewSwitchMs")):
        driver.execute_script("window.pageTimings.%s = null" % timing)
        driver.find_element(By.ID, element).click()
        while driver.execute_script("return window.pageTimings.%s" % timing) is None:
            time.sleep(0.005)
        print("  %s: %.1f ms (aim: < 100)" % (name, driver.execute_script("return window.pageTimings.%s" % timing)))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    build = sys.argv[1] if len(sys.argv) > 1 else None
    if build is None:
        build = next((os.path.join(root, "build", b) for b in ("release", "dev")
                      if os.access(os.path.join(root, "build", b, "bin", "worldexport"), os.X_OK)), None)
    if build is None:
        sys.exit("page_bench: no build found; give its folder (cmake --preset release && cmake --build --preset release)")
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 20000000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    program = lambda name: os.path.join(build, "bin", name)  # noqa: E731
    with tempfile.TemporaryDirectory() as tmp:
        world, copy = os.path.join(tmp, "big.scx"), os.path.join(tmp, "renamed.scx")
        subprocess.run([os.path.join(build, "bench", "make_world"), "navaids", str(size), world], check=True)
        renamed_copy(build, world, copy, tmp)
        pages = {}
        for name, command, status in (("export", [program("worldexport"), "--format", "html", world], 0),
                                      ("findings", [program("worldcheck"), "--format", "html", "--fail-on", "none", world], 0),
                                      ("diff", [program("worlddiff"), "--format", "html", world, copy], 1)):
            pages[name] = os.path.join(tmp, name + ".html")
            with open(pages[name], "wb") as out:
                result = subprocess.run(command, stdout=out)
            assert result.returncode == status, (name, result.returncode)
        pages["leaflet"] = os.path.join(tmp, "leaflet.html")
        stations = leaflet_page(pages["export"], pages["leaflet"])
        print("world: %d bytes, %d stations; pages: %s" % (os.path.getsize(world), stations, ", ".join(
            "%s %.1f MB" % (name, os.path.getsize(path) / 1e6) for name, path in pages.items())))
        try:
            driver = browser.start_browser(1280, 800)
        except browser.Unavailable as e:
            print("page_bench: no browser figures:", e)
            return
        try:
            driver.set_page_load_timeout(300)
            results = {name: [] for name in pages}
            for run in range(runs):
                for name in ("leaflet", "export", "findings", "diff"):
                    results[name].append(measure_page(driver, browser.file_url(pages[name]), name == "leaflet"))
            medians = {name: {key: statistics.median(r[key] for r in runs_of) for key in runs_of[0]}
                       for name, runs_of in results.items()}
            print("median of %d runs; in brackets, the ratio to Leaflet's (below 1: ahead)" % runs)
            print("%-52s %14s %20s %20s %20s" % ("", "leaflet", "export", "findings", "diff"))
            for key in medians["leaflet"]:
                peer = medians["leaflet"][key]
                cells = ["%7.1f (%5.2fx)" % (medians[name][key], medians[name][key] / peer if peer else float("nan"))
                         for name in ("export", "findings", "diff")]
                print("%-52s %14.1f %20s %20s %20s" % (key, peer, cells[0], cells[1], cells[2]))
            for ratio in (1, 2):
                print("export page at device pixel ratio %d:" % ratio)
                if ratio != 1:
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": 1280, "height": 800, "deviceScaleFactor": ratio, "mobile": False})
                measure_controls(driver, pages["export"])
        finally:
            browser.stop_browser(driver)


main()
