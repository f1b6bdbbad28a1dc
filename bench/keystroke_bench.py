#!/usr/bin/python3
"""A search keystroke's work on export pages, timed in turns, so that the
load of a shared machine falls on each page alike:

    /usr/bin/python3 bench/keystroke_bench.py RUNS PAGE.html [PAGE.html ...]

For instance the page of a 20 MB world written by two builds, the one
before a change and the one after:

    build/release/bench/make_world navaids 20000000 /tmp/w.scx
    OLD/bin/worldexport --format html /tmp/w.scx > /tmp/old.html
    build/release/bin/worldexport --format html /tmp/w.scx > /tmp/new.html
    taskset -c 8-10 /usr/bin/python3 bench/keystroke_bench.py 4 /tmp/old.html /tmp/new.html

Each run opens every page in turn at device pixel ratios 1 and 2 in a 1280
by 800 window, waits half a second after its first frame (as
bench/page_bench.py does) and types ALDER into the search a key at a time,
reading the page's own measure of each key's work (pageTimings.lastUpdateMs:
the filter, the table and the frame). Prints each run's keys, then per page
and ratio the median and the slowest key over all runs, the median of the
first keys (a search's first key is its slowest) and each figure's ratio to
the first page's. Asserts nothing.
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import browser  # noqa: E402

KEYS = "ALDER"


def open_page(driver, url):
    driver.get("about:blank")
    driver.get(url)
    while driver.execute_script("return window.pageTimings && window.pageTimings.firstDrawMs") is None:
        time.sleep(0.02)
    time.sleep(0.5)


def keystrokes(driver):
    from selenium.webdriver.common.by import By
    box = driver.find_element(By.ID, "search")
    work = []
    for key in KEYS:
        driver.execute_script("window.pageTimings.lastUpdateMs = null")
        box.send_keys(key)
        while True:
            done = driver.execute_script("return window.pageTimings.lastUpdateMs")
            if done is not None:
                break
            time.sleep(0.002)
        # The next key comes after the page is still, as a reader types.
        time.sleep(0.1)
        work.append(done)
    return work


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    runs, pages = int(sys.argv[1]), sys.argv[2:]
    driver = browser.start_browser(1280, 800)
    driver.set_page_load_timeout(300)
    work = {(page, ratio): [] for page in pages for ratio in (1, 2)}
    try:
        for run in range(runs):
            for ratio in (1, 2):
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                       {"width": 1280, "height": 800, "deviceScaleFactor": ratio, "mobile": False})
                for page in pages:
                    open_page(driver, browser.file_url(page))
                    keys = keystrokes(driver)
                    work[(page, ratio)].append(keys)
                    print("run %d, ratio %d, %s: %s ms" % (run + 1, ratio, os.path.basename(page),
                                                         " ".join("%.1f" % k for k in keys)), flush=True)
    finally:
        browser.stop_browser(driver)
    for ratio in (1, 2):
        print("device pixel ratio %d (in brackets, the ratio to %s's)" % (ratio, os.path.basename(pages[0])))
        figures = {}
        for page in pages:
            keys = [k for run in work[(page, ratio)] for k in run]
            figures[page] = (statistics.median(keys), max(keys), statistics.median(run[0] for run in work[(page, ratio)]))
        peer = figures[pages[0]]
        for page in pages:
            print("  %-24s key median %6.1f ms (%4.2fx), slowest %6.1f ms (%4.2fx), first key median %6.1f ms (%4.2fx)" % (
                os.path.basename(page), figures[page][0], figures[page][0] / peer[0], figures[page][1],
                figures[page][1] / peer[1], figures[page][2], figures[page][2] / peer[2]))


main()
