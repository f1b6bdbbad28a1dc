#!/usr/bin/python3
"""How fast the page of worldexport --format html is on a large world, in
headless Chromium through WebDriver:

    /usr/bin/python3 bench/page_bench.py [BUILD_DIR] [BYTES]

makes a navaid world of BYTES (default 20,000,000) with BUILD_DIR/bench/make_world
(BUILD_DIR defaults to build/release, else build/dev), writes its page and its
CSV with BUILD_DIR/bin/worldexport, and prints the page's size against
the CSV's, the time to the first full draw of the map (from the start of the
navigation), the time of a frame while the map is dragged, the time of a
search keystroke (the page's own work after its debounce, drawing included,
and the time from the key until the count shows the result, as WebDriver
sees it), and the time of "fit" and of the "in view only" switch, in a 1280
by 800 window at device pixel ratios 1 and 2. Aims, at a ratio of 1: first
draw under 1 s; a pan frame's median under 16.7 ms and its slowest under
33 ms; a keystroke's page work under 50 ms; fit and the switch under
100 ms. A frame's time is the script's own: the canvas may finish copying
after it. Prints figures and asserts nothing.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import browser  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    build = sys.argv[1] if len(sys.argv) > 1 else None
    if build is None:
        build = next((os.path.join(root, "build", b) for b in ("release", "dev")
                      if os.access(os.path.join(root, "build", b, "bin", "worldexport"), os.X_OK)), None)
    if build is None:
        sys.exit("page_bench: no build found; give its folder (cmake --preset release && cmake --build --preset release)")
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 20000000
    exporter = os.path.join(build, "bin", "worldexport")
    make_world = os.path.join(build, "bench", "make_world")
    with tempfile.TemporaryDirectory() as tmp:
        world = os.path.join(tmp, "big.scx")
        page = os.path.join(tmp, "big.html")
        csv_path = os.path.join(tmp, "big.csv")
        subprocess.run([make_world, "navaids", str(size), world], check=True)
        started = time.perf_counter()
        with open(page, "wb") as out:
            subprocess.run([exporter, "--format", "html", world], stdout=out, check=True)
        write_seconds = time.perf_counter() - started
        with open(csv_path, "wb") as out:
            subprocess.run([exporter, world], stdout=out, check=True)
        page_bytes, csv_bytes = os.path.getsize(page), os.path.getsize(csv_path)
        print("world: %d bytes (%s)" % (os.path.getsize(world), world))
        print("page:  %d bytes, %.2fx the CSV's %d bytes; written in %.2f s" %
              (page_bytes, page_bytes / csv_bytes, csv_bytes, write_seconds))
        for ratio in (1, 2):
            try:
                driver = browser.start_browser(1280, 800)
            except browser.Unavailable as e:
                print("page_bench: no browser figures:", e)
                return
            try:
                print("-- device pixel ratio %d" % ratio)
                if ratio != 1:
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": 1280, "height": 800, "deviceScaleFactor": ratio, "mobile": False})
                measure(driver, page)
            finally:
                browser.stop_browser(driver)


def measure(driver, page):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By

    driver.set_page_load_timeout(120)
    driver.get(browser.file_url(page))
    while driver.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs") is None:
        time.sleep(0.05)
    records = driver.execute_script("return document.getElementById('count').textContent")
    first = driver.execute_script("return window.pageTimings.firstDrawMs")
    print("records: %s" % records)
    print("first full draw: %.0f ms after the navigation began (aim: < 1000)" % first)

    # Drag the map about in small steps, as a hand would.
    map_element = driver.find_element(By.ID, "map")
    before = driver.execute_script("return window.pageTimings.draws")
    # The browser's own frames meanwhile, drawing and copying included: the
    # times between one animation frame and the next.
    driver.execute_script("""
        window.benchFrames = []; window.benchFramesOn = true;
        (function tick(t) { window.benchFrames.push(t); if (window.benchFramesOn) requestAnimationFrame(tick); })(
            performance.now());""")
    chain = ActionChains(driver, duration=16)
    chain.move_to_element(map_element).click_and_hold()
    for step in range(40):
        chain.move_by_offset(6 if step < 20 else -6, 3 if step % 2 else -3)
    chain.release().perform()
    time.sleep(0.3)
    draws = driver.execute_script("return window.pageTimings.draws") - before
    recent = driver.execute_script("return window.pageTimings.recentDrawsMs")[-max(1, draws):]
    print("pan: %d frames drawn, median %.1f ms, slowest %.1f ms (aims: median < 16.7, slowest < 33)" %
          (draws, statistics.median(recent), max(recent)))
    frames = driver.execute_script("window.benchFramesOn = false; return window.benchFrames")
    gaps = [b - a for a, b in zip(frames[1:], frames[2:])]
    if gaps:
        print("pan: browser frames every %.1f ms at the median, %.1f ms at the longest (input every 16 ms)" %
              (statistics.median(gaps), max(gaps)))

    # Type a query key by key; each key's result is in when the page has updated.
    box = driver.find_element(By.ID, "search")
    work, wall = [], []
    for key in "ALDER":
        driver.execute_script("window.pageTimings.lastUpdateMs = null")
        started = time.perf_counter()
        box.send_keys(key)
        while True:
            done = driver.execute_script("return window.pageTimings.lastUpdateMs")
            if done is not None:
                break
            time.sleep(0.002)
        wall.append((time.perf_counter() - started) * 1000)
        work.append(done)
    count = driver.execute_script("return document.getElementById('count').textContent")
    print("search keystroke (%r, then %s): page work median %.1f ms, slowest %.1f ms (aim: < 50); key to result "
          "median %.0f ms (includes the 40 ms debounce and WebDriver's round trips)" %
          ("ALDER", count, statistics.median(work), max(work), statistics.median(wall)))
    rows = driver.execute_script("return document.querySelectorAll('#records tr').length")
    print("table rows in the document: %d" % rows)

    # Fit to the matches, then the "in view only" switch on and off.
    if not driver.find_elements(By.ID, "fit"):
        print("fit, in view only: not on this page")
        return
    for name, element, timing in (("fit", "fit", "lastFitMs"), ("in view only, on", "in-view", "lastViewSwitchMs"),
                                  ("in view only, off", "in-view", "lastViewSwitchMs")):
        driver.execute_script("window.pageTimings.%s = null" % timing)
        driver.find_element(By.ID, element).click()
        while driver.execute_script("return window.pageTimings.%s" % timing) is None:
            time.sleep(0.005)
        print("%s: %.1f ms (aim: < 100), then %s" % (name, driver.execute_script("return window.pageTimings.%s" % timing),
                                                    driver.execute_script("return document.getElementById('count').textContent")))


main()
