#!/usr/bin/env python3
"""The GIS recipes of worldexport's man page, run as the page prints them,
and what they made read back: every value of the export, exactly, with
numbers as numbers.

    gis_recipes_test.py SOURCE_DIR PROGRAM_DIR MAKE_WORLD RECIPE

RECIPE is an example of man/worldexport.1 (csv-to-gpkg, geojson-to-gpkg,
csv-to-sqlite), or geojsonseq-in-gdal: GDAL reads the text sequence as the
same features as the collection. Exits 77 (skipped) where a tool the recipe
needs is not installed.
"""

import csv
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIP = 77

try:
    import sqlite3
except ImportError:
    print("skipped: this Python has no sqlite3 module", file=sys.stderr)
    sys.exit(SKIP)

NUMBER_COLUMNS = ["offset", "latitude_deg", "longitude_deg", "elevation_m", "elevation_ft", "frequency_khz",
                  "course_deg"]
TEXT_COLUMNS = ["file", "kind", "ident", "name", "text"]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed", file=sys.stderr)
            sys.exit(SKIP)


def example_lines(source_dir, name):
    """The command lines of the man page's example, as tests/doc_examples.sh reads them."""
    script = 'source "$1/tests/doc_examples.sh" && doc_example "$1/man/worldexport.1" "$2"'
    return subprocess.run(["bash", "-c", script, "-", source_dir, name], check=True, capture_output=True,
                          text=True).stdout


def make_tree(source_dir, world3=None):
    """A folder with the two samples, or with WORLD3.SCX replaced by another world."""
    tree = tempfile.mkdtemp(prefix="worldexport-recipe.")
    for name in ("WORLD3.SCX", "WORLD4.SCX"):
        shutil.copy(os.path.join(source_dir, "examples", name), tree)
    if world3 is not None:
        shutil.copy(world3, os.path.join(tree, "WORLD3.SCX"))
    return tree


def run_example(source_dir, name, tree):
    """Runs the example with sh in the tree; returns its standard output. Any
    message on standard error (GDAL warns when it cuts a value) fails."""
    result = subprocess.run(["sh", "-c", example_lines(source_dir, name)], cwd=tree, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{name}: status {result.returncode}: {result.stderr}")
    elif result.stderr:
        fail(f"{name}: printed on standard error: {result.stderr[:500]}")
    return result.stdout


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def number(text):
    return None if text == "" else float(text)


def gpkg_point(blob):
    """(x, y) of a GeoPackage point geometry: the GP header with its
    envelope, then a WKB point."""
    if blob is None:
        return None
    if blob[:2] != b"GP":
        raise ValueError("not a GeoPackage geometry")
    flags = blob[3]
    envelope = {0: 0, 1: 32, 2: 48, 3: 48, 4: 64}[(flags >> 1) & 7]
    wkb = blob[8 + envelope:]
    order = "<" if wkb[0] == 1 else ">"
    (kind,) = struct.unpack(order + "I", wkb[1:5])
    if kind != 1:
        raise ValueError(f"WKB type {kind}, not a point")
    return struct.unpack(order + "dd", wkb[5:21])


def table_rows(db_path, table):
    connection = sqlite3.connect(db_path)
    connection.row_factory = sqlite3.Row
    try:
        return [dict(r) for r in connection.execute(f'SELECT * FROM "{table}" ORDER BY rowid')]
    finally:
        connection.close()


def check_types(db_path, table, columns, label):
    """typeof() of every stored number: integer or real, or null where the
    export has none."""
    connection = sqlite3.connect(db_path)
    try:
        for column in columns:
            wrong = connection.execute(
                f'SELECT count(*), min(rowid) FROM "{table}" WHERE typeof("{column}") NOT IN (\'integer\', \'real\', '
                f'\'null\')').fetchone()
            if wrong[0] != 0:
                fail(f"{label}: {wrong[0]} values of {column} are not numbers (first at row {wrong[1]})")
    finally:
        connection.close()


def srs_of(gpkg_path, table):
    connection = sqlite3.connect(gpkg_path)
    try:
        row = connection.execute("SELECT srs_id FROM gpkg_geometry_columns WHERE table_name = ?", (table,)).fetchone()
        return row[0] if row else None
    finally:
        connection.close()


def compare_with_csv(label, csv_rows, stored, geometry):
    """Every value of every CSV row, as stored: numbers exactly and as
    numbers, texts as they are; with geometry, the point at (longitude,
    latitude), none where the record has no position."""
    if len(stored) != len(csv_rows):
        fail(f"{label}: {len(stored)} rows stored, the CSV has {len(csv_rows)}")
        return
    wrong = 0
    for i, (want, got) in enumerate(zip(csv_rows, stored)):
        problems = []
        for column in NUMBER_COLUMNS:
            value = got[column]
            if number(want[column]) != value or (value is not None and not isinstance(value, (int, float))):
                problems.append(f"{column} {want[column]!r} stored as {value!r}")
        for column in TEXT_COLUMNS:
            if got[column] != want[column]:
                problems.append(f"{column} {want[column]!r} stored as {got[column]!r}")
        if geometry:
            position = None if want["longitude_deg"] == "" else (float(want["longitude_deg"]),
                                                                 float(want["latitude_deg"]))
            if gpkg_point(got["geom"]) != position:
                problems.append(f"position {position} stored as {gpkg_point(got['geom'])}")
        if problems:
            wrong += 1
            if wrong <= 5:
                fail(f"{label}: row {i + 1}: " + "; ".join(problems))
    if wrong > 5:
        fail(f"{label}: {wrong} rows differ in all")


def csv_to_gpkg(source_dir, make_world):
    need("ogr2ogr")
    # The samples, and a world large enough that its VORs fill more than
    # the part GDAL looks at by default, with the NDBs' tenths after it.
    big = os.path.join(tempfile.mkdtemp(prefix="worldexport-big."), "big.scx")
    subprocess.run([make_world, "navaids", "2000000", big], check=True)
    for label, world3 in (("samples", None), ("large world", big)):
        tree = make_tree(source_dir, world3)
        run_example(source_dir, "csv-to-gpkg", tree)
        gpkg = os.path.join(tree, "world.gpkg")
        if not os.path.exists(gpkg):
            fail(f"csv-to-gpkg on the {label}: no world.gpkg")
            continue
        want = read_csv(os.path.join(tree, "world.csv"))
        if not any(r["kind"] == "ndb" and "." in r["frequency_khz"] for r in want):
            fail(f"csv-to-gpkg on the {label}: no NDB frequency with tenths to check")
        compare_with_csv(f"csv-to-gpkg on the {label}", want, table_rows(gpkg, "world"), geometry=True)
        check_types(gpkg, "world", NUMBER_COLUMNS, f"csv-to-gpkg on the {label}")
        if srs_of(gpkg, "world") != 4326:
            fail(f"csv-to-gpkg on the {label}: the layer's CRS is {srs_of(gpkg, 'world')}, not EPSG:4326")
        shutil.rmtree(tree)
    shutil.rmtree(os.path.dirname(big))


def geojson_to_gpkg(source_dir, make_world):
    need("ogr2ogr")
    tree = make_tree(source_dir)
    run_example(source_dir, "geojson-to-gpkg", tree)
    gpkg = os.path.join(tree, "world3.gpkg")
    with open(os.path.join(tree, "world3.geojson"), encoding="utf-8") as f:
        features = json.load(f)["features"]
    stored = table_rows(gpkg, "world3") if os.path.exists(gpkg) else []
    if len(stored) != len(features) or not features:
        fail(f"geojson-to-gpkg: {len(stored)} features stored, the GeoJSON has {len(features)}")
    for i, (feature, got) in enumerate(zip(features, stored)):
        for key, value in feature["properties"].items():
            # A number may come back as int or float (GDAL types a column
            # that holds both as Real), but as a number and exactly.
            is_number = isinstance(value, (int, float)) and not isinstance(value, bool)
            if got[key] != value or (is_number and not isinstance(got[key], (int, float))):
                fail(f"geojson-to-gpkg: feature {i + 1}: {key} {value!r} stored as {got[key]!r}")
        if list(gpkg_point(got["geom"])) != feature["geometry"]["coordinates"]:
            fail(f"geojson-to-gpkg: feature {i + 1}: the point is {gpkg_point(got['geom'])}")
    check_types(gpkg, "world3", [c for c in NUMBER_COLUMNS if c not in ("latitude_deg", "longitude_deg")],
                "geojson-to-gpkg")
    if srs_of(gpkg, "world3") != 4326:
        fail(f"geojson-to-gpkg: the layer's CRS is {srs_of(gpkg, 'world3')}, not EPSG:4326")
    shutil.rmtree(tree)


def csv_to_sqlite(source_dir, make_world):
    need("sqlite3")
    tree = make_tree(source_dir)
    printed = run_example(source_dir, "csv-to-sqlite", tree)
    db = os.path.join(tree, "world.db")
    want = read_csv(os.path.join(tree, "world.csv"))
    stored = table_rows(db, "records") if os.path.exists(db) else []
    compare_with_csv("csv-to-sqlite", want, stored, geometry=False)
    check_types(db, "records", NUMBER_COLUMNS, "csv-to-sqlite")
    # The query: the five highest NDB frequencies, in order, as numbers
    # sort (texts would sort 999.9 above 1696.6).
    ndbs = sorted((r for r in want if r["kind"] == "ndb"), key=lambda r: float(r["frequency_khz"]), reverse=True)
    lines = printed.splitlines()
    if len(lines) != 5:
        fail(f"csv-to-sqlite: the query printed {len(lines)} lines: {printed!r}")
    for line, ndb in zip(lines, ndbs):
        ident, name, frequency = line.split("|")
        if (ident, name, float(frequency)) != (ndb["ident"], ndb["name"], float(ndb["frequency_khz"])):
            fail(f"csv-to-sqlite: the query printed {line!r}, not {ndb['ident']}, {ndb['frequency_khz']}")
    shutil.rmtree(tree)


def geojsonseq_in_gdal(source_dir, make_world):
    """GDAL's GeoJSONSeq driver reads the sequence, and finds the same
    features, fields and values as its GeoJSON driver in the collection."""
    need("ogr2ogr", "ogrinfo")
    tree = make_tree(source_dir)
    program = os.path.join(sys.argv[2], "worldexport")
    for fmt, name in (("geojson", "world.geojson"), ("geojsonseq", "world.geojsons")):
        with open(os.path.join(tree, name), "wb") as out:
            subprocess.run([program, "--format", fmt, "WORLD3.SCX", "WORLD4.SCX"], cwd=tree, stdout=out, check=True)
    info = subprocess.run(["ogrinfo", "-ro", "-so", "GeoJSONSeq:world.geojsons"], cwd=tree, capture_output=True,
                          text=True)
    if "using driver `GeoJSONSeq' successful" not in info.stdout:
        fail(f"geojsonseq-in-gdal: ogrinfo did not open it as GeoJSONSeq: {info.stdout} {info.stderr}")
    as_csv = {}
    for source in ("world.geojson", "GeoJSONSeq:world.geojsons"):
        result = subprocess.run(["ogr2ogr", "-f", "CSV", "-lco", "GEOMETRY=AS_XY", "/vsistdout/", source], cwd=tree,
                                capture_output=True, text=True)
        if result.returncode != 0 or result.stderr:
            fail(f"geojsonseq-in-gdal: ogr2ogr on {source}: {result.stderr}")
        as_csv[source] = list(csv.DictReader(io.StringIO(result.stdout)))
    collection, sequence = as_csv["world.geojson"], as_csv["GeoJSONSeq:world.geojsons"]
    if not collection or collection != sequence:
        fail(f"geojsonseq-in-gdal: GDAL reads {len(sequence)} features from the sequence, {len(collection)} from the "
             "collection, or other values")
    shutil.rmtree(tree)


RECIPES = {
    "csv-to-gpkg": csv_to_gpkg,
    "geojson-to-gpkg": geojson_to_gpkg,
    "csv-to-sqlite": csv_to_sqlite,
    "geojsonseq-in-gdal": geojsonseq_in_gdal,
}


def main():
    source_dir, program_dir, make_world, recipe = sys.argv[1:5]
    os.environ["PATH"] = os.path.abspath(program_dir) + os.pathsep + os.environ["PATH"]
    RECIPES[recipe](os.path.abspath(source_dir), os.path.abspath(make_world))
    if failures:
        return 1
    print(f"{recipe}: every value read back exactly")
    return 0


if __name__ == "__main__":
    sys.exit(main())
