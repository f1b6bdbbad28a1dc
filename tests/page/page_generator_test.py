"""The page generator on a copy of the page's sources: an edit of a shared
part changes the shared source and, in each program's source, the hash of
the policy alone; an edit of a program's own part changes that program's
source alone; and a program's pieces, put together, are the page the
shared ones make with its parts in their places.

    python3 page_generator_test.py SOURCE_ROOT
"""
import base64
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(sys.argv.pop(1)).resolve()
GENERATOR = pathlib.Path("lib/page/tools/make_page_assets.py")
PROGRAM_PAGES = ("worldcheck/check_page", "worlddiff/diff_page")


def cpp_constants(source):
    """The constants of a generated source: a name's text, or the list of
    texts or names it holds (C string literals put together, names as
    written, page::assets:: and indices included)."""
    token = re.compile(r'"((?:[^"\\]|\\.)*)"|//[^\n]*|([A-Za-z_][\w:]*(?:\[\d*\])?)|([{}=;,])|\s+')
    escapes = {"n": "\n", "t": "\t", "\\": "\\", '"': '"'}
    tokens = []
    for m in token.finditer(source):
        literal, name, mark = m.groups()
        if literal is not None:
            text = re.sub(r"\\(.)", lambda e: escapes[e.group(1)], literal)
            if tokens and tokens[-1][0] == "text":
                tokens[-1] = ("text", tokens[-1][1] + text)
            else:
                tokens.append(("text", text))
        elif name is not None:
            tokens.append(("name", name))
        elif mark is not None:
            tokens.append(("mark", mark))
    constants = {}
    for i, (kind, value) in enumerate(tokens):
        if (kind, value) != ("mark", "="):
            continue
        name = tokens[i - 1][1].removesuffix("[]")
        if tokens[i + 1] == ("mark", "{"):
            items = []
            j = i + 2
            while tokens[j] != ("mark", "}"):
                if tokens[j][0] != "mark":
                    items.append(tokens[j])
                j += 1
            constants[name] = items
        else:
            constants[name] = tokens[i + 1]
    return constants


def page_of(outputs, page):
    """The page a program's source makes of its pieces and the shared ones,
    with TITLE and DATA where the writer puts them."""
    shared = cpp_constants(outputs["shared"])
    own = cpp_constants(outputs[page])

    def text(item):
        kind, value = item
        if kind == "text":
            return value
        where = shared if value.startswith("page::assets::") else own
        name = value.removeprefix("page::assets::")
        index = re.fullmatch(r"(\w+)\[(\d+)\]", name)
        if index:
            return text(where[index.group(1)][int(index.group(2))])
        return text(where[name]) if isinstance(where[name], tuple) else "".join(text(i) for i in where[name])

    before_title, before_data, after_data = (text(item) for item in own["kPage"])
    return before_title + "TITLE" + before_data + "DATA" + after_data


def expected_page(root, arguments):
    """The page as its sources describe it: page.html with the policy, the
    style and the script put in, the script page.js with the parts, its own
    after those they name, indented, a blank line between two."""
    assets = root / "lib/page/assets"
    style = (assets / "page.css").read_text()
    own_parts = {}
    for option, value in zip(arguments[0::2], arguments[1::2]):
        if option == "--style":
            style += (root / value).read_text()
        elif option == "--part":
            after, path = value.split("=")
            own_parts.setdefault(after, []).append((root / path).read_text())
    listed = re.findall(r'^    "([a-z_]+\.js)",', (root / GENERATOR).read_text(), re.M)
    parts = []
    for name in listed:
        parts.append((assets / "script" / name).read_text())
        parts += own_parts.get(name, [])
    indented = ["".join("  " + line if line.strip() else line for line in p.splitlines(True)) for p in parts]
    script = (assets / "page.js").read_text().replace("{{parts}}\n", "\n".join(indented))

    def sha(text):
        return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"

    csp = ("default-src 'none'; script-src " + sha(script) + "; style-src " + sha(style) +
           "; img-src data: blob:; base-uri 'none'; form-action 'none'")
    page = (assets / "page.html").read_text()
    for mark, value in (("{{csp}}", csp), ("{{style}}", style), ("{{script}}", script), ("{{title}}", "TITLE"),
                        ("{{data}}", "DATA")):
        page = page.replace(mark, value)
    return page


class Tree:
    """A copy of what the generator reads, and its outputs there."""

    def __init__(self, where):
        self.root = pathlib.Path(where)
        for folder in ["lib/page/tools", "lib/page/assets"] + [page + "/assets" for page in PROGRAM_PAGES]:
            shutil.copytree(ROOT / folder, self.root / folder)

    def generate(self):
        outputs = {"shared": self.run([])}
        for page in PROGRAM_PAGES:
            arguments = (self.root / page / "assets" / "generator_arguments").read_text().split()
            outputs[page] = self.run(arguments)
        return outputs

    def run(self, arguments):
        return subprocess.run([sys.executable, str(self.root / GENERATOR)] + arguments, check=True,
                              stdout=subprocess.PIPE, text=True).stdout

    def append(self, path, text):
        with open(self.root / path, "a", encoding="ascii") as f:
            f.write(text)


def changed_lines(before, after):
    a = before.splitlines()
    b = after.splitlines()
    assert len(a) == len(b), "lines added or removed"
    return [(x, y) for x, y in zip(a, b) if x != y]


def policy_parts(line):
    """The policy's line cut at its hashes: what is not a hash, and the
    directives whose hashes there are."""
    return re.sub(r"'sha256-[A-Za-z0-9+/=]+'", "HASH", line), re.findall(r"([a-z-]+) 'sha256-", line)


class Generator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.tree = Tree(self.dir.name)
        self.before = self.tree.generate()

    def tearDown(self):
        self.dir.cleanup()

    def test_each_page_put_together_is_the_page_its_sources_describe(self):
        for page in PROGRAM_PAGES:
            arguments = (ROOT / page / "assets" / "generator_arguments").read_text().split()
            self.assertEqual(page_of(self.before, page), expected_page(ROOT, arguments), page)
        self.before["export"] = self.before["shared"]
        self.assertEqual(page_of(self.before, "export"), expected_page(ROOT, []))

    def only_the_hash_changed(self, page, after, directive):
        lines = changed_lines(self.before[page], after[page])
        self.assertEqual(len(lines), 1, page)
        old, new = lines[0]
        self.assertEqual(policy_parts(old)[0], policy_parts(new)[0], page)
        old_hashes = re.findall(r"'sha256-[^']+'", old)
        new_hashes = re.findall(r"'sha256-[^']+'", new)
        directives = policy_parts(old)[1]
        for name, a, b in zip(directives, old_hashes, new_hashes):
            if name == directive:
                self.assertNotEqual(a, b, page)
            else:
                self.assertEqual(a, b, page)

    def test_a_shared_script_part_edited_changes_the_hashes_alone(self):
        self.tree.append("lib/page/assets/script/map_draw.js", "// one more line\n")
        after = self.tree.generate()
        self.assertIn("  // one more line\\n", after["shared"])
        self.assertNotEqual(after["shared"], self.before["shared"])
        for page in PROGRAM_PAGES:
            self.only_the_hash_changed(page, after, "script-src")

    def test_the_shared_style_edited_changes_the_hashes_alone(self):
        self.tree.append("lib/page/assets/page.css", "p { margin: 0; }\n")
        after = self.tree.generate()
        for page in PROGRAM_PAGES:
            self.only_the_hash_changed(page, after, "style-src")

    def test_a_programs_own_part_edited_changes_its_source_alone(self):
        self.tree.append("worlddiff/diff_page/assets/script/diff.js", "// one more line\n")
        after = self.tree.generate()
        self.assertEqual(after["shared"], self.before["shared"])
        self.assertEqual(after["worldcheck/check_page"], self.before["worldcheck/check_page"])
        self.assertIn("  // one more line\\n", after["worlddiff/diff_page"])
        self.assertNotIn("one more line", self.before["worlddiff/diff_page"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
