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

    /usr/bin/python3 worldexport/page/tools/make_page_assets.py > worldexport/page/src/page_assets.cpp

A program that shows more on the page (worldcheck, its findings) has its
own page made the same way, with its folder and C++ namespace:

    make_page_assets.py EXTRA_DIR NAMESPACE > ...

every EXTRA_DIR/*.js, by name, goes in as further parts before start.js,
and every EXTRA_DIR/*.css after page.css; the three constants are then
defined in NAMESPACE, which the program's own header declares.

Standard library only; the build uses the committed output and needs no
python.
"""
import base64
import hashlib
import pathlib
import sys

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
ROOT = ASSETS.parent.parent.parent

# The script's parts, each using what the ones before it define.
SCRIPT_PARTS = (
    "records.js",     # the data, the kinds by code, the files
    "numbers.js",     # numbers as the export writes them, frequencies as the labels do
    "columns.js",     # the table's columns, from the field table in the data
    "search.js",      # the search and the kind filter
    "sort.js",        # the table's order
    "stations.js",    # the stations with a position, the projection's scale, the picking grid
    "map_view.js",    # the canvases, the view, degrees to pixels and back
    "map_base.js",    # water, land, borders, graticule, scale bar
    "map_draw.js",    # stations, symbols, labels, the highlight
    "pick.js",        # the station under the pointer
    "details.js",     # the details panel
    "map_input.js",   # pointer, wheel, buttons, keys; choosing a record
    "table.js",       # the table's rows, only those in sight
    "controls.js",    # the search box, kind boxes and count
    "url_state.js",   # the state in the URL's fragment
    "download.js",    # the table's records as CSV, GeoJSON, GPX, KML
    "start.js",       # the first draw
)


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def read_text(path):
    text = path.read_text(encoding="ascii")  # ASCII only: JS and CSS escape the rest
    if "\r" in text:
        raise SystemExit(path.name + ": carriage return; the page is the same bytes everywhere")
    return text


def read_asset(name):
    return read_text(ASSETS / name)


def indented(text):
    return "".join(("  " + line if line.strip() else line) for line in text.splitlines(keepends=True))


def read_script(extra_parts=()):
    listed = sorted(SCRIPT_PARTS)
    present = sorted(p.name for p in (ASSETS / "script").iterdir())
    if listed != present or len(set(listed)) != len(listed):
        raise SystemExit("assets/script/ holds " + ", ".join(present) + "; SCRIPT_PARTS lists " + ", ".join(listed))
    wrapper = read_asset("page.js")
    if wrapper.count("{{parts}}\n") != 1:
        raise SystemExit("page.js must hold {{parts}} once, on a line of its own")
    parts = []
    for name in SCRIPT_PARTS:
        text = read_asset("script/" + name)
        if not text.endswith("\n"):
            raise SystemExit("script/" + name + ": no newline at the end")
        parts.append(indented(text))
    for path in extra_parts:
        text = read_text(path)
        if not text.endswith("\n"):
            raise SystemExit(str(path) + ": no newline at the end")
        parts.insert(len(parts) - 1, indented(text))  # before start.js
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
    if len(sys.argv) not in (1, 3):
        raise SystemExit("usage: make_page_assets.py [EXTRA_DIR NAMESPACE]")
    extra = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) == 3 else None
    template = read_asset("page.html")
    style = read_asset("page.css")
    script = read_script(sorted(extra.glob("*.js")) if extra else ())
    if extra:
        style += "".join(read_text(path) for path in sorted(extra.glob("*.css")))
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
    if extra is None:
        out.write("// Generated by worldexport/page/tools/make_page_assets.py from worldexport/page/assets/;\n"
                  "// edit those and run the generator again. Do not edit.\n"
                  "#include \"page/page_assets.hpp\"\n\n"
                  "namespace worldexport::page_assets {\n\n")
        declared = "const std::string_view "
        namespace = "worldexport::page_assets"
    else:
        namespace = sys.argv[2]
        out.write("// Generated by worldexport/page/tools/make_page_assets.py from worldexport/page/assets/\n"
                  "// and " + extra.relative_to(ROOT).as_posix() + "/; edit those and run the generator again. "
                  "Do not edit.\n"
                  "#include <string_view>\n\n"
                  "// The script with more parts can pass the 65,536 characters a literal\n"
                  "// must be allowed to hold; GCC and Clang take far more.\n"
                  "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n\n"
                  "namespace " + namespace + " {\n\n")
        declared = "extern const std::string_view "
    for name, text in (("kBeforeTitle", before_title), ("kBeforeData", before_data), ("kAfterData", after_data)):
        out.write(declared + name + " =\n" + c_literal_lines(text) + ";\n\n")
    out.write("}  // namespace " + namespace + "\n")


main()
