"""Headless Chromium through WebDriver for the tests and benchmarks of the map and the page.

start_browser() returns a driver, or raises Unavailable when selenium,
chromium or chromedriver is missing, so that a test can be skipped by name.
"""
import os
import shutil
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class Unavailable(Exception):
    pass


def start_browser(width=1400, height=1000):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
    except ImportError as e:
        raise Unavailable("python3-selenium is not installed: %s" % e)
    for program in (CHROMIUM, CHROMEDRIVER):
        if not os.access(program, os.X_OK):
            raise Unavailable(program + " is missing")
    profile = tempfile.mkdtemp(prefix="page-test-")
    options = Options()
    options.binary_location = CHROMIUM
    for argument in ("--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--no-first-run", "--user-data-dir=" + profile,
                     "--window-size=%d,%d" % (width, height)):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.page_profile = profile
    return driver


def stop_browser(driver):
    driver.quit()
    shutil.rmtree(driver.page_profile, ignore_errors=True)


def file_url(path):
    return "file://" + os.path.abspath(path)


def wait_until(condition, timeout=30):
    """The first true value of condition(), polled every 20 ms; an
    AssertionError, which unittest counts as a failure, after timeout
    seconds."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError("timed out waiting")
