#!/usr/bin/python3
"""Writes page_assets.cpp on standard output: the page of worldexport's html
format (assets/page.html, with assets/page.css and the script put inline)
as three C++ string constants around the places the writer fills in, the
title ({{title}}) and the records' JSON ({{data}}).

The script is assets/page.js with the parts in assets/script/ put in place
of its {{parts}}, in the order of SCRIPT_PARTS, each indented into the
closure; every file in assets/script/ must be listed, once.

The page's Content-Security-Policy allows its inline style and script by
their SHA-256 hash (base64, as CSP writes it), computed here from the exact
text put inline, so that editing page.js cannot leave a stale hash behind.

    /usr/bin/python3 lib/page/tools/make_page_assets.py > lib/page/src/page_assets.cpp

Another program's page is the same page with parts of its own: each
--part AFTER=FILE puts FILE's script after the part named AFTER (its own
functions may take the place of the shared ones they name), each
--style FILE adds FILE to the style, and --namespace and --header name the
constants and their header:

    /usr/bin/python3 lib/page/tools/make_page_assets.py --namespace worlddiff::diff_page_assets \
        --header diff_page/diff_page_assets.hpp --style worlddiff/diff_page/assets/diff.css \
        --part url_state.js=worlddiff/diff_page/assets/script/diff.js ... > worlddiff/diff_page/src/diff_page_assets.cpp

Standard library only; the build uses the committed output and needs no
python.
"""
import argparse
import base64
import hashlib
import pathlib
import sys

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
ROOT = ASSETS.parents[2]  # where the paths of --part and --style start

# The script's parts, each using what the ones before it define.
SCRIPT_PARTS = (
    "records.js",     # the data, the kinds by code, the files
    "numbers.js",     # numbers as the export writes them, frequencies as the labels do
    "columns.js",     # the table's columns, from the field table in the data
    "search.js",      # the search and the kind filter
    "sort.js",        # the table's order
    "stations.js",    # the stations with a position, their Mercator y, the picking grid
    "map_view.js",    # the canvases, the view, degrees to pixels and back
    "map_base.js",    # water, land, borders, graticule, scale bar
    "map_labels.js",  # what the frame drew, as data; the labels' places
    "map_draw.js",    # stations, symbols, what stands out, the legend, the highlight
    "pick.js",        # the station under the pointer
    "details.js",     # the details panel
    "tooltip.js",     # the tooltip at the pointer
    "map_input.js",   # pointer, wheel, buttons, keys; choosing a record
    "table.js",       # the table's rows, only those in sight
    "controls.js",    # the search box, kind boxes and count
    "url_state.js",   # the state in the URL's fragment
    "download.js",    # the table's records as CSV, GeoJSON, GPX, KML
    "start.js",       # the first draw
)


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def read_asset(name):
    text = (ASSETS / name).read_text(encoding="ascii")  # ASCII only: JS and CSS escape the rest
    if "\r" in text:
        raise SystemExit(name + ": carriage return; the page is the same bytes everywhere")
    return text


def indented(text):
    return "".join(("  " + line if line.strip() else line) for line in text.splitlines(keepends=True))


def read_part(path, name):
    text = (ROOT / path).read_text(encoding="ascii")
    if "\r" in text:
        raise SystemExit(name + ": carriage return; the page is the same bytes everywhere")
    if not text.endswith("\n"):
        raise SystemExit(name + ": no newline at the end")
    return text


def read_script(extra_parts=()):
    listed = sorted(SCRIPT_PARTS)
    present = sorted(p.name for p in (ASSETS / "script").iterdir())
    if listed != present or len(set(listed)) != len(listed):
        raise SystemExit("assets/script/ holds " + ", ".join(present) + "; SCRIPT_PARTS lists " + ", ".join(listed))
    wrapper = read_asset("page.js")
    if wrapper.count("{{parts}}\n") != 1:
        raise SystemExit("page.js must hold {{parts}} once, on a line of its own")
    for after, _ in extra_parts:
        if after not in SCRIPT_PARTS:
            raise SystemExit("--part " + after + "=...: no part of that name")
    parts = []
    for name in SCRIPT_PARTS:
        parts.append(indented(read_part(ASSETS / "script" / name, "script/" + name)))
        for after, path in extra_parts:
            if after == name:
                parts.append(indented(read_part(pathlib.Path(path), path)))
    return wrapper.replace("{{parts}}\n", "\n".join(parts))


def c_literal_lines(text):
    """The text as adjacent C string literals, one per line of the text."""
    lines = []
    for line in text.splitlines(keepends=True):
        escaped = line.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")
        # "??" could start a trigraph in an older dialect.
        escaped = escaped.replace("??", '?""?')
        lines.append('    "' + escaped + '"')
    return "\n".join(lines) if lines else '    ""'


def main():
    arguments = argparse.ArgumentParser(description="Writes the page's assets as C++ on standard output.")
    arguments.add_argument("--part", action="append", default=[], metavar="AFTER=FILE",
                           help="a part of the script of its own, after the shared part AFTER")
    arguments.add_argument("--style", action="append", default=[], metavar="FILE",
                           help="style of its own, after the shared style")
    arguments.add_argument("--namespace", default="page::assets")
    arguments.add_argument("--header", default="page/page_assets.hpp")
    options = arguments.parse_args()
    extra_parts = []
    for part in options.part:
        after, mark, path = part.partition("=")
        if not mark:
            raise SystemExit("--part " + part + ": AFTER=FILE")
        extra_parts.append((after, path))
    template = read_asset("page.html")
    style = read_asset("page.css")
    for path in options.style:
        style += read_part(pathlib.Path(path), path)
    script = read_script(extra_parts)
    # An inline element ends at its closing tag, wherever it stands.
    if "</style" in style.lower():
        raise SystemExit("page.css holds </style")
    if "</script" in script.lower() or "<!--" in script:
        raise SystemExit("the script holds </script or <!--")
    csp = ("default-src 'none'; script-src " + csp_hash(script) + "; style-src " + csp_hash(style) +
           "; img-src data: blob:; base-uri 'none'; form-action 'none'")
    page = template.replace("{{csp}}", csp).replace("{{style}}", style).replace("{{script}}", script)
    for mark in ("{{title}}", "{{data}}"):
        if page.count(mark) != 1:
            raise SystemExit("page.html must hold " + mark + " once")
    before_title, rest = page.split("{{title}}")
    before_data, after_data = rest.split("{{data}}")
    out = sys.stdout
    own = sorted(set(options.style + [path for _, path in extra_parts]))
    out.write("// Generated by lib/page/tools/make_page_assets.py from lib/page/assets/" +
              "".join(" and " + path if len(own) < 2 else ",\n// " + path for path in own) + ";\n"
              "// edit those and run the generator again. Do not edit.\n"
              "#include \"" + options.header + "\"\n\n"
              "namespace " + options.namespace + " {\n\n")
    for name, text in (("kBeforeTitle", before_title), ("kBeforeData", before_data), ("kAfterData", after_data)):
        out.write("const std::string_view " + name + " =\n" + c_literal_lines(text) + ";\n\n")
    out.write("}  // namespace " + options.namespace + "\n")


main()
