#!/usr/bin/python3
"""Writes the C++ source of a page's assets on standard output.

The page of worldexport's html format is assets/page.html with
assets/page.css and the script put inline, around the two places the
writer fills in, the title ({{title}}) and the records' JSON ({{data}}).
The script is assets/page.js with the parts in assets/script/ put in place
of its {{parts}}, in the order of SCRIPT_PARTS, each indented into the
closure, a blank line between two parts; every file in assets/script/ must
be listed, once.

The page's Content-Security-Policy ({{csp}}) allows its inline style and
script by their SHA-256 hash (base64, as CSP writes it), computed here from
the exact text put inline, so that editing a part cannot leave a stale hash
behind.

Without options the generator writes the shared pieces, once for every
page, and worldexport's page made of them alone:

    /usr/bin/python3 lib/page/tools/make_page_assets.py > lib/page/src/page_assets.cpp

Another program's page is the same page with parts of its own: each
--part AFTER=FILE puts FILE's script after the part named AFTER (its own
functions may take the place of the shared ones they name), each
--style FILE adds FILE to the style, and --namespace and --header name the
page's constants and their header. Its source holds only its own parts,
the order of all the pieces and its policy's hashes; the shared pieces it
names are those of page_assets.cpp:

    /usr/bin/python3 lib/page/tools/make_page_assets.py --namespace worlddiff::diff_page_assets \\
        --header diff_page/diff_page_assets.hpp --style worlddiff/diff_page/assets/diff.css \\
        --part url_state.js=worlddiff/diff_page/assets/script/diff.js ... > worlddiff/diff_page/src/diff_page_assets.cpp

An edit of a shared piece changes page_assets.cpp and the hashes of the
other pages; an edit of a program's part, that program's source alone.

Standard library only; the build uses the committed output and needs no
python.
"""
import argparse
import base64
import hashlib
import pathlib
import re
import sys

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
ROOT = ASSETS.parents[2]  # where the paths of --part and --style start
SHARED = "page::assets"  # the namespace of the shared pieces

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

# The marks of page.html: those the generator fills in and those the
# writer fills in at run time, between which a page's text is cut.
GENERATED_MARKS = ("{{csp}}", "{{style}}", "{{script}}")
WRITER_MARKS = ("{{title}}", "{{data}}")
# The page's text before the first of the writer's marks, between them,
# after the last: the members of page::assets::PageText.
PAGE_TEXTS = ("before_title", "before_data", "after_data")


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def read_text(path, name):
    text = path.read_text(encoding="ascii")  # ASCII only: JS and CSS escape the rest
    if "\r" in text:
        raise SystemExit(name + ": carriage return; the page is the same bytes everywhere")
    return text


def read_part(path, name):
    text = read_text(path, name)
    if not text.endswith("\n"):
        raise SystemExit(name + ": no newline at the end")
    return text


def indented(text):
    return "".join(("  " + line if line.strip() else line) for line in text.splitlines(keepends=True))


def constant_name(path):
    """A part's constant by its file name: diff_heading.js is kDiffHeadingJs."""
    return "k" + "".join(word.capitalize() for word in re.split(r"[^A-Za-z0-9]+", pathlib.Path(path).name) if word)


class Piece:
    """A piece of a page's text: its text, and the C++ expression that names it."""

    def __init__(self, text, shared=None, own=None, label=None):
        self.text = text
        self.shared = shared  # the name in the shared namespace
        self.own = own  # the name in the page's own source
        self.label = label  # what a shared piece is, for a reader of the lists

    def expression(self, in_shared):
        if self.own is not None:
            return self.own
        return self.shared if in_shared else SHARED + "::" + self.shared


class SharedPieces:
    """page.html cut at its marks, page.css, page.js around its parts and
    the parts: the pieces every page is made of."""

    def __init__(self):
        template = read_text(ASSETS / "page.html", "page.html")
        marks = GENERATED_MARKS + WRITER_MARKS
        for mark in marks:
            if template.count(mark) != 1:
                raise SystemExit("page.html must hold " + mark + " once")
        cuts = re.split("(" + "|".join(re.escape(mark) for mark in marks) + ")", template)
        self.template = []  # in order: a mark, or the html between two
        self.html = []
        for i, cut in enumerate(cuts):
            if i % 2:
                self.template.append(cut)
            else:
                self.template.append(Piece(cut, shared="kHtml[" + str(len(self.html)) + "]"))
                self.html.append(cut)
        if [m for m in self.template if m in WRITER_MARKS] != list(WRITER_MARKS):
            raise SystemExit("page.html must hold " + " before ".join(WRITER_MARKS))

        self.style = Piece(read_text(ASSETS / "page.css", "page.css"), shared="kStyle")

        listed = sorted(SCRIPT_PARTS)
        present = sorted(p.name for p in (ASSETS / "script").iterdir())
        if listed != present or len(set(listed)) != len(listed):
            raise SystemExit("assets/script/ holds " + ", ".join(present) + "; SCRIPT_PARTS lists " + ", ".join(listed))
        wrapper = read_text(ASSETS / "page.js", "page.js")
        if wrapper.count("{{parts}}\n") != 1:
            raise SystemExit("page.js must hold {{parts}} once, on a line of its own")
        before_parts, after_parts = wrapper.split("{{parts}}\n")
        texts = [before_parts]
        texts += [indented(read_part(ASSETS / "script" / name, "script/" + name)) for name in SCRIPT_PARTS]
        texts.append(after_parts)
        self.script_names = ["page.js before its parts"] + ["script/" + n for n in SCRIPT_PARTS] + \
                            ["page.js after its parts"]
        self.script = [Piece(text, shared="kScriptParts[" + str(i) + "]", label=name)
                       for i, (text, name) in enumerate(zip(texts, self.script_names))]
        self.blank_line = Piece("\n", shared="kBlankLine")


class Page:
    """One page: the shared pieces and its own parts in order, cut where the
    writer fills in, and its policy."""

    def __init__(self, shared, own_style=(), own_parts=()):
        self.own = []  # (constant, path, text) of its own parts
        names = set()

        def own_piece(path, text):
            name = constant_name(path)
            if name in names:
                raise SystemExit(path + ": a second part named " + name)
            names.add(name)
            self.own.append((name, path, text))
            return Piece(text, own=name, label=path)

        style = [shared.style] + [own_piece(path, read_part(ROOT / path, path)) for path in own_style]
        for after, _ in own_parts:
            if after not in SCRIPT_PARTS:
                raise SystemExit("--part " + after + "=...: no part of that name")
        parts = []
        for i, name in enumerate(SCRIPT_PARTS):
            parts.append(shared.script[i + 1])
            for after, path in own_parts:
                if after == name:
                    parts.append(own_piece(path, indented(read_part(ROOT / path, path))))
        script = [shared.script[0]]
        for i, part in enumerate(parts):
            if i > 0:
                script.append(shared.blank_line)
            script.append(part)
        script.append(shared.script[-1])

        style_text = "".join(p.text for p in style)
        script_text = "".join(p.text for p in script)
        # An inline element ends at its closing tag, wherever it stands.
        if "</style" in style_text.lower():
            raise SystemExit("the style holds </style")
        if "</script" in script_text.lower() or "<!--" in script_text:
            raise SystemExit("the script holds </script or <!--")
        self.csp = ("default-src 'none'; script-src " + csp_hash(script_text) + "; style-src " +
                    csp_hash(style_text) + "; img-src data: blob:; base-uri 'none'; form-action 'none'")
        csp = Piece(self.csp, own="kCsp")

        self.texts = [[] for _ in PAGE_TEXTS]
        text = 0
        for item in shared.template:
            if item in WRITER_MARKS:
                text += 1
                continue
            pieces = {"{{csp}}": [csp], "{{style}}": style, "{{script}}": script}.get(item, [item])
            self.texts[text] += [p for p in pieces if p.text]


# The longest string literal the C++ standard asks every compiler to take;
# GCC and clang warn (-Woverlength-strings, in -Wpedantic) past it.
LONGEST_LITERAL = 65536


def c_literal_lines(text, indent="    "):
    """The text as adjacent C string literals, one per line of the text."""
    if len(text) > LONGEST_LITERAL:
        raise SystemExit("a piece of " + str(len(text)) + " characters, over the " + str(LONGEST_LITERAL) +
                         " of a C++ string literal: split it into parts")
    lines = []
    for line in text.splitlines(keepends=True):
        escaped = line.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t")
        # "??" could start a trigraph in an older dialect.
        escaped = escaped.replace("??", '?""?')
        lines.append(indent + '"' + escaped + '"')
    return "\n".join(lines) if lines else indent + '""'


def write_array(out, declaration, pieces, names):
    out.write(declaration + "[] = {\n")
    for piece, name in zip(pieces, names):
        out.write("    // " + name + "\n" + c_literal_lines(piece.text, "    ") + ",\n")
    out.write("};\n\n")


def write_page(out, page, in_shared):
    """The policy, the order of the pieces and the page made of them; the
    policy and the lists in an unnamed namespace the caller opens."""
    out.write("// The Content-Security-Policy: the page's inline script and style by their hashes.\n")
    out.write("const std::string_view kCsp =\n" + c_literal_lines(page.csp) + ";\n\n")
    out.write("// The page's pieces in order, around the title and the data.\n")
    for member, pieces in zip(PAGE_TEXTS, page.texts):
        out.write("const std::string_view " + constant_name(member) + "[] = {\n")
        for piece in pieces:
            label = "  // " + piece.label if piece.label else ""
            out.write("    " + piece.expression(in_shared) + "," + label + "\n")
        out.write("};\n\n")
    out.write("}  // namespace\n\n")
    out.write("constinit const " + SHARED + "::PageText kPage = {" +
              ", ".join(constant_name(member) for member in PAGE_TEXTS) + "};\n\n")


def write_shared(out, shared):
    out.write("// Generated by lib/page/tools/make_page_assets.py from lib/page/assets/;\n"
              "// edit those and run the generator again. Do not edit.\n"
              "#include \"page/page_assets.hpp\"\n\n"
              "namespace " + SHARED + " {\n\n")
    html_names = []
    marks = [m for m in shared.template if isinstance(m, str)]
    for i in range(len(shared.html)):
        before = "before " + marks[i] if i < len(marks) else None
        after = "after " + marks[i - 1] if i > 0 else None
        html_names.append("page.html " + ", ".join(n for n in (after, before) if n))
    write_array(out, "constinit const std::string_view kHtml", shared.template[0::2], html_names)
    out.write("constinit const std::string_view kStyle =\n" + c_literal_lines(shared.style.text) + ";\n\n")
    write_array(out, "constinit const std::string_view kScriptParts", shared.script, shared.script_names)
    out.write("constinit const std::string_view kBlankLine = \"\\n\";\n\n")
    out.write("// worldexport's page: the shared pieces alone.\n")
    out.write("namespace {\n\n")
    write_page(out, Page(shared), in_shared=True)
    out.write("}  // namespace " + SHARED + "\n")


def write_own(out, shared, options, own_style, own_parts):
    page = Page(shared, own_style, own_parts)
    paths = sorted(path for _, path, _ in page.own)
    out.write("// Generated by lib/page/tools/make_page_assets.py from\n" +
              "".join("// " + path + ",\n" for path in paths) +
              "// and the shared pieces of lib/page/src/page_assets.cpp that it names;\n"
              "// edit those and run the generator again. Do not edit.\n"
              "#include \"" + options.header + "\"\n\n"
              "namespace " + options.namespace + " {\n\n"
              "namespace {\n\n")
    for name, path, text in page.own:
        out.write("// " + path + "\n")
        out.write("const std::string_view " + name + " =\n" + c_literal_lines(text) + ";\n\n")
    write_page(out, page, in_shared=False)
    out.write("}  // namespace " + options.namespace + "\n")


def main():
    arguments = argparse.ArgumentParser(description="Writes a page's assets as C++ on standard output.")
    arguments.add_argument("--part", action="append", default=[], metavar="AFTER=FILE",
                           help="a part of the script of its own, after the shared part AFTER")
    arguments.add_argument("--style", action="append", default=[], metavar="FILE",
                           help="style of its own, after the shared style")
    arguments.add_argument("--namespace", help="the namespace of the page's constants (with parts of its own)")
    arguments.add_argument("--header", help="their header (with parts of its own)")
    options = arguments.parse_args()
    own_parts = []
    for part in options.part:
        after, mark, path = part.partition("=")
        if not mark:
            raise SystemExit("--part " + part + ": AFTER=FILE")
        own_parts.append((after, path))
    shared = SharedPieces()
    if not (options.part or options.style):
        write_shared(sys.stdout, shared)
        return
    if not options.namespace or not options.header:
        raise SystemExit("a page with parts of its own needs --namespace and --header")
    write_own(sys.stdout, shared, options, options.style, own_parts)


main()
