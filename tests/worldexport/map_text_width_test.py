#!/usr/bin/python3
"""Holds the map's font metrics against Chromium: each text below is laid
out in an SVG <text> in DejaVu Sans at 10 px, regular and bold, kerned (as
the map is drawn) and with font-kerning: none, and the browser's
getComputedTextLength() must agree with the width the map's table gives
(map_text_width, the program built with it) within 0.2%: the browser
places glyphs on a grid of 1/64 pixel, which is all the difference left.
Ligatures are turned off in the browser, as the table has none. The texts
are the kind a map labels: identifiers, frequencies, names in code page
437 characters, and every character of the table.

    map_text_width_test.py MAP_TEXT_WIDTH

Exits 77 (skipped) when Chromium, chromedriver, selenium or the font is
missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import browser  # noqa: E402

SKIP = 77
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

TEXTS = [
    "PAR 115.15",
    "TOU 117.70",
    "BRV 112.30",
    "MUN 116.00",
    "München 112.30",
    "ÉTAMPES 116.70",
    "Zürich-Kloten",
    "ÆBELTOFT NDB 395",
    "AVOLA TVR WAVY 'Quoted' (P)",
    "Æøå Þórshöfn ©®",
    "GÖTEBORG/LANDVETTER",
    "Málaga ½°",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "abcdefghijklmnopqrstuvwxyz 0123456789",
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»",
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■",
    "unknown \uFFFD",
    # Every character of the table, in runs of a code page (the space
    # inside a run: SVG drops a text's leading and trailing blanks).
    "".join(chr(c) for c in range(0x21, 0x50)) + " " + "".join(chr(c) for c in range(0x50, 0x7F)),
    bytes(range(0x80, 0xC0)).decode("cp437"),
    bytes(range(0xC0, 0x100)).decode("cp437"),
    "".join(chr(c) for c in range(0xA0, 0x100)),
]


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: map_text_width_test.py MAP_TEXT_WIDTH\n")
        return 2
    if not os.path.exists(FONT):
        skip(FONT + " not found")
    try:
        driver = browser.start_browser()
    except browser.Unavailable as e:
        skip(str(e))

    table = subprocess.run([argv[1]], input="\n".join(TEXTS) + "\n", capture_output=True, text=True,
                           encoding="utf-8", check=True).stdout.split("\n")
    expected = [tuple(float(v) for v in line.split()) for line in table if line]
    if len(expected) != len(TEXTS):
        print("map_text_width gave %d widths for %d texts" % (len(expected), len(TEXTS)))
        return 1

    profile = tempfile.mkdtemp(prefix="map-width-chromium-")
    page = os.path.join(profile, "widths.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE html><meta charset=\"utf-8\"><body><svg xmlns=\"http://www.w3.org/2000/svg\" "
                "width=\"800\" height=\"100\"><style>text{font-family:'DejaVu Sans';font-size:10px}</style>"
                "<text id=\"t\" x=\"0\" y=\"50\"></text></svg></body>")
    failures = 0
    try:
        driver.get("file://" + page)
        measure = ("var t = document.getElementById('t'); t.textContent = arguments[0];"
                   "t.style.fontWeight = arguments[1]; t.style.fontKerning = arguments[2];"
                   "t.style.fontVariantLigatures = 'none';"
                   "return t.getComputedTextLength();")
        worst = 0.0
        for text, widths in zip(TEXTS, expected):
            for (weight, kerning), width in zip((("normal", "auto"), ("bold", "auto"), ("normal", "none"),
                                             ("bold", "none")), widths):
                measured = driver.execute_script(measure, text, weight, kerning)
                error = abs(measured - width) / measured
                worst = max(worst, error)
                if error > 0.002:
                    failures += 1
                    print("FAIL %s %s kerning %s: table %.3f, Chromium %.3f (%.2f%%)"
                          % (json.dumps(text), weight, kerning, width, measured, 100 * error))
        print("%d texts, regular and bold, kerned and not: worst difference %.3f%%" % (len(TEXTS), 100 * worst))
    finally:
        browser.stop_browser(driver)
        shutil.rmtree(profile, ignore_errors=True)
    print("map text widths against Chromium: %s" % ("ok" if failures == 0 else "%d failed" % failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
