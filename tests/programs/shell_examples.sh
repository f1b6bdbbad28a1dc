#!/usr/bin/env bash
# Runs every example of the man pages, as the pages print it, in a folder
# whose file names hold blanks, quotes, semicolons, line ends and command
# substitutions, and checks that each does what its text says and that no
# file name ran as a command.
#   tests/programs/shell_examples.sh SOURCE_DIR PROGRAM_DIR...
# The PROGRAM_DIRs (the build's bin/, which holds the six programs) go first
# on PATH.
set -euo pipefail
source_dir=$1
shift
for dir in "$@"; do PATH="$(cd "$dir" && pwd):$PATH"; done
export PATH
for program in navlist atislist worldexport worldpatch worldcheck worlddiff; do
  command -v "$program" >/dev/null || { echo "no $program in the program folders $*" >&2; exit 1; }
done
# shellcheck source=SCRIPTDIR/doc_examples.sh
source "$source_dir/tests/doc_examples.sh"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Names that a shell would run if they were pasted into a command line.
# shellcheck disable=SC2016  # the $(...) and `...` are meant literally
hostile_names=(
  'a"; touch PWNED; ".SCX'
  "b'; touch PWNED; '.SCX"
  'with  two spaces.SCX'
  '$(touch PWNED).SCX'
  '`touch PWNED`.SCX'
  'semi;colon & amp | pipe.SCX'
  '-leading dash.SCX'
  $'line\nend.SCX'
  'glob*?[x].SCX'
  'back\slash.SCX'
)

# A folder of world files for PROGRAM: its default file, scenery/ with a
# copy, the hostile names (whole copies, and cut-short ones that do not
# list cleanly), a folder named like a world file, and a subfolder.
make_tree() {
  local tree=$1 world=$2 name
  mkdir -p "$tree/scenery" "$tree/sub dir \"x\"; touch PWNED"
  cp "$world" "$tree/"
  cp "$world" "$tree/scenery/"
  for name in "${hostile_names[@]}"; do
    cp "$world" "$tree/$name"
    head -c 300 "$world" >"$tree/short $name"
    cp "$world" "$tree/sub dir \"x\"; touch PWNED/$name"
  done
  mkdir "$tree/a folder.SCX"
}

# Every path under the folder, NUL-separated and sorted.
snapshot() { (cd "$1" && find . -print0 | LC_ALL=C sort -z | tr '\0' '\n'); }

no_commands_ran() {
  local found
  found=$(find "$1" -name 'PWNED*' -print)
  [ -z "$found" ] || fail "$2: a file name ran as a command: $found"
}

# run_example PAGE NAME TREE: runs the example in TREE with sh, standard
# output into $work/stdout; returns the example's status.
run_example() {
  doc_example "$1" "$2" >"$work/example.sh"
  (cd "$3" && sh "$work/example.sh") >"$work/stdout"
}

check_page() {
  local program=$1 default=$2 ext=$3
  local page=$source_dir/man/$program.1 world=$source_dir/examples/$default
  local expected=$source_dir/examples/$program.out tree names

  # The page shows these examples and no command outside them.
  names=$(doc_example_names "$page" | tr '\n' ' ')
  [ "$names" = "current-directory one-file batch loop " ] || fail "$program: examples are [$names]"
  local stray
  stray=$(awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH / { on = 0 }
               /^\.\\" example: / { inside = 1 } /^\.\\" end example/ { inside = 0 }
               on && !inside && /^\.B / { print }' "$page")
  [ -z "$stray" ] || fail "$program: commands outside the example markers: $stray"

  # "List the file in the current directory": the default file, exactly.
  tree=$work/$program-current && make_tree "$tree" "$world"
  run_example "$page" current-directory "$tree" || fail "$program current-directory: status $?"
  cmp -s "$work/stdout" "$expected" || fail "$program current-directory: not the listing of $default"
  no_commands_ran "$tree" "$program current-directory"

  # "Keep the listing of one file": the listing, titled with the path as
  # given, in the file named; nothing on the terminal.
  local listing
  listing=$(echo "$default" | tr '[:upper:]' '[:lower:]' | sed 's/\.scx$/.lst/')
  tree=$work/$program-one && make_tree "$tree" "$world"
  run_example "$page" one-file "$tree" || fail "$program one-file: status $?"
  sed "s|^$default |scenery/$default |" "$expected" >"$work/expected"
  cmp -s "$tree/$listing" "$work/expected" || fail "$program one-file: $listing is not the listing of scenery/$default"
  [ ! -s "$work/stdout" ] || fail "$program one-file: printed to the terminal"
  no_commands_ran "$tree" "$program one-file"

  # "Every world file below a folder, one listing each": beside each name
  # that find gives, NAME.ext holding the listing of that path; no other
  # file made.
  tree=$work/$program-batch && make_tree "$tree" "$world"
  snapshot "$tree" >"$work/before"
  # xargs ends with 123 when some listing did not end cleanly, as the
  # cut-short files and the folder do.
  local batch_status=0
  run_example "$page" batch "$tree" || batch_status=$?
  [ "$batch_status" = 123 ] || fail "$program batch: status $batch_status, not xargs's 123"
  local count=0 f
  while IFS= read -r -d '' f; do
    count=$((count + 1))
    (cd "$tree" && { "$program" "$f" >"$work/expected" || true; })
    cmp -s "$tree/$f.$ext" "$work/expected" || fail "$program batch: no listing of [$f] in [$f.$ext]"
    printf '%s\n' "./${f#./}.$ext" >>"$work/made"
  done < <(cd "$tree" && find . -name '*.SCX' -print0)
  [ "$count" -gt 30 ] || fail "$program batch: only $count files found"
  (cat "$work/before" "$work/made" | LC_ALL=C sort | cmp -s - <(snapshot "$tree" | LC_ALL=C sort)) ||
    fail "$program batch: made other files than one listing per world file"
  rm -f "$work/made"
  no_commands_ran "$tree" "$program batch"

  # "In a loop, noting the files that do not list cleanly": a listing
  # beside each world file of the folder, and a line "NAME: STATUS" for
  # exactly those whose status is not 0.
  tree=$work/$program-loop && make_tree "$tree" "$world"
  run_example "$page" loop "$tree" || fail "$program loop: status $?"
  : >"$work/expected-notes"
  local status bad=0
  for f in "$tree"/*.SCX; do
    f=${f#"$tree/"}
    status=0
    (cd "$tree" && "$program" "$f" >"$work/expected") || status=$?
    cmp -s "$tree/$f.$ext" "$work/expected" || fail "$program loop: no listing of [$f] in [$f.$ext]"
    if [ "$status" != 0 ]; then
      printf '%s: %s\n' "$f" "$status" >>"$work/expected-notes"
      bad=$((bad + 1))
    fi
  done
  [ "$bad" -gt 5 ] || fail "$program loop: only $bad files that do not list cleanly"
  cmp -s "$work/stdout" "$work/expected-notes" ||
    fail "$program loop: noted [$(cat "$work/stdout")], expected [$(cat "$work/expected-notes")]"
  no_commands_ran "$tree" "$program loop"
}

# worldexport's examples: each writes the file it names, holding what the
# program writes for the same paths, and nothing on the terminal.
check_export_page() {
  local page=$source_dir/man/worldexport.1 world=$source_dir/examples/WORLD3.SCX tree names stray
  names=$(doc_example_names "$page" | tr '\n' ' ')
  # The GIS recipes after them run where their tools are installed
  # (tests/gis_recipes_test.py).
  [ "$names" = "csv geojson svg gpx kml bbox batch csv-to-gpkg geojson-to-gpkg csv-to-sqlite " ] ||
    fail "worldexport: examples are [$names]"
  stray=$(awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH / { on = 0 }
               /^\.\\" example: / { inside = 1 } /^\.\\" end example/ { inside = 0 }
               on && !inside && /^\.B / { print }' "$page")
  [ -z "$stray" ] || fail "worldexport: commands outside the example markers: $stray"

  local example made args
  for example in "csv world3.csv" "geojson world3.geojson --format geojson" "svg navaids.svg --format svg" \
                 "gpx europe.gpx --format gpx --bbox -10,35,30,60" "kml world3.kml --format kml"; do
    read -r example made args <<<"$example"
    tree=$work/export-$example && make_tree "$tree" "$world"
    run_example "$page" "$example" "$tree" || fail "worldexport $example: status $?"
    # shellcheck disable=SC2086  # args splits into words on purpose
    (cd "$tree" && worldexport $args WORLD3.SCX) >"$work/expected"
    cmp -s "$tree/$made" "$work/expected" || fail "worldexport $example: $made is not the export of WORLD3.SCX"
    [ ! -s "$work/stdout" ] || fail "worldexport $example: printed to the terminal"
    no_commands_ran "$tree" "worldexport $example"
  done

  # The region across 180: a map on A3 and the CSV of the same box.
  tree=$work/export-bbox && make_tree "$tree" "$world"
  run_example "$page" bbox "$tree" || fail "worldexport bbox: status $?"
  (cd "$tree" && worldexport --format svg --paper A3 --bbox 170,-50,-170,-30 WORLD3.SCX) >"$work/expected"
  cmp -s "$tree/pacific.svg" "$work/expected" || fail "worldexport bbox: pacific.svg is not the map of the box"
  (cd "$tree" && worldexport --bbox 170,-50,-170,-30 WORLD3.SCX) >"$work/expected"
  cmp -s "$tree/pacific.csv" "$work/expected" || fail "worldexport bbox: pacific.csv is not the export of the box"
  [ ! -s "$work/stdout" ] || fail "worldexport bbox: printed to the terminal"

  # "Every world file below a folder into one JSON Lines file": the export
  # of each path find gives, one after the other; the cut-short files and
  # the folder named like a world file make find's status 1.
  tree=$work/export-batch && make_tree "$tree" "$world"
  local batch_status=0 count=0 f
  run_example "$page" batch "$tree" || batch_status=$?
  [ "$batch_status" = 1 ] || fail "worldexport batch: status $batch_status, not find's 1"
  : >"$work/expected"
  while IFS= read -r -d '' f; do
    count=$((count + 1))
    (cd "$tree" && { worldexport --format jsonl "$f" 2>/dev/null || true; }) >>"$work/expected"
  done < <(cd "$tree" && find . -name '*.SCX' -print0)
  [ "$count" -gt 30 ] || fail "worldexport batch: only $count files found"
  cmp -s "$tree/worlds.jsonl" "$work/expected" || fail "worldexport batch: worlds.jsonl is not the export of every file"
  no_commands_ran "$tree" "worldexport batch"
}

# worldpatch's examples: the name fixed through the stand-in spreadsheet
# (after it, the export of the world is the edited sheet, byte for byte,
# and the dry run told the same changes as the run), and the script's
# elevation (the export of patched.scx is the world's with that one row
# changed).
check_patch_page() {
  local page=$source_dir/man/worldpatch.1 world=$source_dir/examples/WORLD3.SCX tree names stray
  names=$(doc_example_names "$page" | tr '\n' ' ')
  [ "$names" = "spreadsheet script " ] || fail "worldpatch: examples are [$names]"
  stray=$(awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH / { on = 0 }
               /^\.\\" example: / { inside = 1 } /^\.\\" end example/ { inside = 0 }
               on && !inside && /^\.B / { print }' "$page")
  [ -z "$stray" ] || fail "worldpatch: commands outside the example markers: $stray"

  tree=$work/patch-spreadsheet && make_tree "$tree" "$world"
  run_example "$page" spreadsheet "$tree" || fail "worldpatch spreadsheet: status $?"
  (cd "$tree" && worldexport WORLD3.SCX) >"$work/expected"
  # The digest of an edited record changes with its bytes: the sheet keeps
  # the one it was exported with.
  sed 's/,x[0-9a-f]\{16\}\r$/\r/' "$tree/fixed.csv" >"$work/fixed-values.csv"
  sed 's/,x[0-9a-f]\{16\}\r$/\r/' "$work/expected" >"$work/expected-values.csv"
  cmp -s "$work/fixed-values.csv" "$work/expected-values.csv" || fail "worldpatch spreadsheet: the world does not export as the sheet"
  cmp -s "$tree/world3.csv" "$tree/fixed.csv" && fail "worldpatch spreadsheet: the sheet was not edited"
  local told
  told=$(grep -c ' name: "ALDERMOOR" -> "ALDERMORE"$' "$work/stdout" || true)
  [ "$told" -ge 2 ] && [ $((told % 2)) = 0 ] || fail "worldpatch spreadsheet: changes told [$(cat "$work/stdout")]"
  no_commands_ran "$tree" "worldpatch spreadsheet"

  tree=$work/patch-script && make_tree "$tree" "$world"
  run_example "$page" script "$tree" || fail "worldpatch script: status $?"
  (cd "$tree" && worldexport WORLD3.SCX | sed 's/^WORLD3.SCX,//') >"$work/before"
  (cd "$tree" && worldexport patched.scx | sed 's/^patched.scx,//') >"$work/after"
  local differ
  differ=$(diff "$work/before" "$work/after" | grep -c '^>' || true)
  [ "$differ" = 1 ] || fail "worldpatch script: $differ rows changed, not one"
  grep -q '^vor,353,VAA,ALDERMOOR,[^,]*,[^,]*,2300,7546,' "$work/after" || fail "worldpatch script: VAA is not at 2300 m"
  [ "$(cat "$work/stdout")" = "353 vor elevation_m: 2212 -> 2300
353 vor elevation_ft: 7257 -> 7546" ] || fail "worldpatch script: changes told [$(cat "$work/stdout")]"
  no_commands_ran "$tree" "worldpatch script"
}

# worlddiff's example: the review tells the fixed name, and the edits,
# applied in place, make the world the fixed copy byte for byte.
check_diff_page() {
  local page=$source_dir/man/worlddiff.1 world=$source_dir/examples/WORLD3.SCX tree names stray
  names=$(doc_example_names "$page" | tr '\n' ' ')
  [ "$names" = "review-then-apply " ] || fail "worlddiff: examples are [$names]"
  stray=$(awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH / { on = 0 }
               /^\.\\" example: / { inside = 1 } /^\.\\" end example/ { inside = 0 }
               on && !inside && /^\.B / { print }' "$page")
  [ -z "$stray" ] || fail "worlddiff: commands outside the example markers: $stray"

  tree=$work/diff-review && make_tree "$tree" "$world"
  run_example "$page" review-then-apply "$tree" || fail "worlddiff review-then-apply: status $?"
  grep -qx '~ vor VAA (offset 353): name "ALDERMOOR" -> "ALDERMORE"' "$work/stdout" ||
    fail "worlddiff review-then-apply: the review [$(cat "$work/stdout")]"
  grep -qx '2 changed, 0 added, 0 removed, 114 unchanged' "$work/stdout" ||
    fail "worlddiff review-then-apply: no summary in [$(cat "$work/stdout")]"
  cmp -s "$tree/WORLD3.SCX" "$tree/fixed.scx" || fail "worlddiff review-then-apply: the world is not the fixed copy"
  cmp -s "$tree/WORLD3.SCX" "$world" && fail "worlddiff review-then-apply: the world was not patched"
  no_commands_ran "$tree" "worlddiff review-then-apply"
}

# worldcheck's examples, on the samples: only errors fail the run; the
# options leave out what they say; the known findings filter fails on an
# unknown warning and only then; the page and the GIS layers hold every
# finding.
check_check_page() {
  local page=$source_dir/man/worldcheck.1 tree names stray status summary
  names=$(doc_example_names "$page" | tr '\n' ' ')
  [ "$names" = "two-files ndb-idents known-findings page gis " ] || fail "worldcheck: examples are [$names]"
  stray=$(awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH / { on = 0 }
               /^\.\\" example: / { inside = 1 } /^\.\\" end example/ { inside = 0 }
               on && !inside && /^\.B / { print }' "$page")
  [ -z "$stray" ] || fail "worldcheck: commands outside the example markers: $stray"

  tree=$work/check-files && make_tree "$tree" "$source_dir/examples/WORLD3.SCX"
  cp "$source_dir/examples/WORLD4.SCX" "$tree/"
  status=0
  run_example "$page" two-files "$tree" || status=$?
  summary=$(tail -n 1 "$work/stdout")
  # The samples hold warnings and no error: status 0 shows that warnings
  # do not fail the run.
  [[ $summary =~ ^0\ errors,\ [1-9][0-9]*\ warnings,\ [0-9]+\ info$ ]] || fail "worldcheck two-files: summary [$summary]"
  [ "$status" = 0 ] || fail "worldcheck two-files: status $status with no error found"
  grep -q '^WORLD3\.SCX:[0-9]*: warning: ' "$work/stdout" || fail "worldcheck two-files: no warning told"
  no_commands_ran "$tree" "worldcheck two-files"

  run_example "$page" ndb-idents "$tree" || fail "worldcheck ndb-idents: status $?"
  grep -q ': at-sea: ' "$work/stdout" && fail "worldcheck ndb-idents: at-sea findings left in"
  [[ $(tail -n 1 "$work/stdout") =~ ,\ 0\ info$ ]] || fail "worldcheck ndb-idents: [$(tail -n 1 "$work/stdout")]"

  # known.txt holding the ids of every warning: nothing left, status 0;
  # holding all but one: status 4, the warning left.
  (cd "$tree" && worldcheck --format csv --fail-on none WORLD3.SCX) >"$work/findings.csv"
  grep ',warning,' "$work/findings.csv" | awk -F, '{ print $NF }' >"$tree/known.txt"
  [ "$(wc -l <"$tree/known.txt")" -gt 1 ] || fail "worldcheck known-findings: the sample holds no warnings"
  run_example "$page" known-findings "$tree" || fail "worldcheck known-findings: status $? with every warning known"
  sed -i 1d "$tree/known.txt"
  status=0
  run_example "$page" known-findings "$tree" || status=$?
  [ "$status" = 4 ] || fail "worldcheck known-findings: status $status with a warning not known"

  run_example "$page" page "$tree" || fail "worldcheck page: status $?"
  [ ! -s "$work/stdout" ] || fail "worldcheck page: printed to the terminal"
  head -c 15 "$tree/check.html" | grep -q '^<!DOCTYPE html>' || fail "worldcheck page: check.html is no page"
  no_commands_ran "$tree" "worldcheck page"

  # The layers as GDAL reads them back: one feature a station, one a
  # finding with a position.
  if ! command -v ogr2ogr >/dev/null || ! command -v ogrinfo >/dev/null; then
    echo "worldcheck gis: skipped, no ogr2ogr (gdal-bin)" >&2
    return
  fi
  run_example "$page" gis "$tree" 2>"$work/stderr" || fail "worldcheck gis: status $?: $(cat "$work/stderr")"
  local stations findings
  stations=$(($( (cd "$tree" && worldexport WORLD3.SCX) | grep -c -e '^WORLD3.SCX,vor,' -e '^WORLD3.SCX,ndb,') ))
  findings=$(($( (cd "$tree" && worldcheck --format csv WORLD3.SCX) | wc -l) - 1))
  ogrinfo -so "$tree/check.gpkg" stations | grep -qx "Feature Count: $stations" ||
    fail "worldcheck gis: the stations layer does not hold the $stations stations"
  ogrinfo -so "$tree/check.gpkg" findings | grep -qx "Feature Count: $findings" ||
    fail "worldcheck gis: the findings layer does not hold the $findings findings"
}

# The README's quick start, in a folder that holds the samples as the
# repository does: each program writes what its checked-in example holds.
check_readme_quick_start() {
  local tree=$work/readme-quick-start
  mkdir -p "$tree/examples"
  cp "$source_dir"/examples/{WORLD3.SCX,WORLD4.SCX,fix-name.csv} "$tree/examples/"
  doc_example "$source_dir/README.md" quick-start >"$work/quick-start.sh"
  (cd "$tree" && bash -euo pipefail "$work/quick-start.sh") >"$work/stdout" 2>"$work/stderr" ||
    fail "README quick-start: status $?: $(cat "$work/stderr")"
  cmp -s "$tree/try/navaids.txt" "$source_dir/examples/navlist.out" || fail "README quick-start: navaids.txt"
  cmp -s "$tree/try/atis.txt" "$source_dir/examples/atislist.out" || fail "README quick-start: atis.txt"
  cmp -s "$tree/try/both.csv" "$source_dir/examples/worldexport.csv" || fail "README quick-start: both.csv"
  [[ $(tail -n 1 "$tree/try/findings.txt") =~ ^[0-9]+\ errors,\ [0-9]+\ warnings,\ [0-9]+\ info$ ]] ||
    fail "README quick-start: findings.txt ends [$(tail -n 1 "$tree/try/findings.txt")]"
  [ "$(cat "$work/stdout")" = '353 vor name: "ALDERMOOR" -> "ALDERMORE"
353 vor name: "ALDERMOOR" -> "ALDERMORE"
~ vor VAA (offset 353): name "ALDERMOOR" -> "ALDERMORE"
1 changed, 0 added, 0 removed, 115 unchanged
status 1: they differ' ] || fail "README quick-start: printed [$(cat "$work/stdout")]"
}

check_page navlist WORLD3.SCX nav
check_page atislist WORLD4.SCX atis
check_export_page
check_patch_page
check_diff_page
check_check_page
check_readme_quick_start

if [ "$failures" -gt 0 ]; then
  echo "$failures example checks failed" >&2
  exit 1
fi
echo "every man page example ran as printed and did what it says"
