#!/usr/bin/env bash
# Throughput benchmark: builds the release preset, generates world files of
# 1, 10 and 100 MB and 1,000 small ones into a temporary folder, and times
# each program below on one core against xxd and cat; then the cost of the
# records' digest against a build of the commit before it, and worldpatch
# against the floor of copying the world and exporting it. Prints figures;
# asserts nothing.
#   bench/run.sh [RUNS] [PARTS]
#     RUNS   default 5; the median of RUNS runs is shown
#     PARTS  the parts to run, separated by commas, of: throughput, map,
#            check, sea, diff, startup, page, digest, patch (default all of
#            them)
#   BENCH_CPU=N bench/run.sh ...   times on core N (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
parts=${2:-throughput,map,check,sea,diff,startup,page,digest,patch}
want() { [[ ",$parts," == *",$1,"* ]]; }

# What is timed, one line each: the program (built as target and found at
# build/release/bin/PROGRAM), the kind of world it reads (make_world
# KIND), then any arguments that go before the path.
cases=(
  "navlist navaids"
  "navlist clustered"
  "atislist atis"
  "worldexport navaids --format csv"
  "worldexport clustered --format csv"
  "worldexport navaids --format jsonl"
  "worldexport navaids --format geojson"
  "worldexport navaids --format geojsonseq"
  "worldexport navaids --format gpx"
  "worldexport navaids --format kml"
  "worldexport navaids --format svg"
  "worldexport navaids --format html"
  "worldexport atis --format csv"
  "worldexport atis --format jsonl"
  "worldexport atis --format geojson"
)
# worldcheck is timed in a section of its own below, against the CSV export.
# The lister each export is compared with: the one that reads its kind of
# world. Listers come first in cases, so that their times are known.
declare -A lister_of=([navaids]=navlist [clustered]=navlist [atis]=atislist)
sizes_mb=(1 10 100)

say() { echo "bench: $*" >&2; }

need=()
command -v xxd >/dev/null || need+=(xxd)
command -v bc >/dev/null || need+=(bc)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    say "installing ${need[*]}"
    apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null
  else
    echo "bench: please install ${need[*]} (apt-get install ${need[*]}, as root)" >&2; exit 1
  fi
fi

programs=(worldpatch)
for c in "${cases[@]}"; do
  read -r program _ <<<"$c"
  [[ " ${programs[*]} " == *" $program "* ]] || programs+=("$program")
done
say "building the release preset (build/release): ${programs[*]} make_world"
cmake --preset release >/dev/null
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
cmake --build --preset release --parallel "$jobs" --target "${programs[@]}" worldcheck worlddiff make_world \
  make_place_world time_run >/dev/null
bin=build/release
tmp=$(mktemp -d)
before_digest=""  # a worktree of the commit before the digest, while built
cleanup() {
  if [ -n "$before_digest" ]; then git worktree remove --force "$before_digest" >/dev/null 2>&1 || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
cpu=${BENCH_CPU:-$(( $(nproc) > 2 ? 2 : 0 ))}  # BENCH_CPU=N picks another core
core=(taskset -c "$cpu")

# Median wall time in seconds of running "$@" $runs times.
median() {
  local samples=() t0 t1
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME; "$@"; t1=$EPOCHREALTIME
    samples+=("$(echo "$t1 - $t0" | bc -l)")
  done
  printf '%s\n' "${samples[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p"
}
middle() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }

# A program and its floor, the copy of the program's own output by cat, in
# turns $runs times on the core, each by wall and by processor time (user
# plus system; bench/time_run): the medians "WALL CPU FLOOR_WALL FLOOR_CPU".
# The program writes OUT and the copy OUT.floor, beside it on the same file
# system, so that both pay the same for the bytes they write.
#   paired OUT SOURCE_OF_THE_COPY COMMAND...
paired() {
  local out=$1 copied=$2 w c
  shift 2
  local -a pw=() pc=() fw=() fc=()
  for ((i = 0; i < runs; i++)); do
    read -r w c < <($bin/bench/time_run "$out" "${core[@]}" "$@" || true); pw+=("$w"); pc+=("$c")
    read -r w c < <($bin/bench/time_run "$out.floor" "${core[@]}" cat "$copied"); fw+=("$w"); fc+=("$c")
  done
  echo "$(middle "${pw[@]}") $(middle "${pc[@]}") $(middle "${fw[@]}") $(middle "${fc[@]}")"
}
# Commands timed in turns, run after run, so that all see the same load:
# the median of each, in order, separated by blanks.
medians_in_turn() {
  local -a samples=() medians=()
  local t0 t1 k
  for ((i = 0; i < runs; i++)); do
    for ((k = 1; k <= $#; k++)); do
      t0=$EPOCHREALTIME; "${core[@]}" sh -c "${!k}"; t1=$EPOCHREALTIME
      samples+=("$k $(echo "$t1 - $t0" | bc -l)")
    done
  done
  for ((k = 1; k <= $#; k++)); do
    medians+=("$(printf '%s\n' "${samples[@]}" | awk -v k="$k" '$1 == k {print $2}' | sort -g |
      sed -n "$(( (runs + 1) / 2 ))p")")
  done
  echo "${medians[*]}"
}

peak_kib() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'; }

if want throughput; then
cat <<EOF
Every time is the median of $runs runs on CPU $cpu, output to a file in $tmp.
  MB/s            input bytes read per second by the program (higher is better)
  xxd_MB/s        the same for 'xxd FILE > out' on the same input, for scale
  speed_vs_xxd    xxd time / program time: how many times faster than xxd
                  (HIGHER is better; above 1.00 the program is faster)
  vs_cat_wall     program time / time of 'cat LISTING > out.floor' copying the
                  program's own output, the cost of writing those bytes at
                  all (LOWER is better; 1.00: as fast as that copy), by wall
                  time, the two run in turns
  vs_cat_cpu      the same by processor time (user plus system), which one
                  noisy run of the disk or of a neighbour hides less
  peak_RSS_KiB    peak resident memory of one run (GNU time)
  vs_lister       worldexport only: its time / the time of the lister of
                  that kind of world (navlist, atislist) on the same file
                  (LOWER is better; 1.00: as fast as the listing)

EOF
printf '%-34s %8s %9s %9s %13s %12s %11s %12s %10s\n' program input_MB MB/s xxd_MB/s speed_vs_xxd vs_cat_wall \
  vs_cat_cpu peak_RSS_KiB vs_lister
declare -A lister_seconds=()
for c in "${cases[@]}"; do
  read -r program kind args <<<"$c"
  exe=$bin/bin/$program
  label="$program${args:+ $args}"
  [ "$kind" = clustered ] && label+=" (clustered)"
  declare -A seconds=() bytes=()
  for mb in "${sizes_mb[@]}"; do
    world="$tmp/$kind-$mb.scx"
    say "$label: $mb MB $kind world, $runs runs each of the program, xxd and cat"
    # A clustered world is asked for by stations, about 40 bytes each.
    amount=$((mb * 1000000)); [ "$kind" = clustered ] && amount=$((mb * 25000))
    $bin/bench/make_world "$kind" "$amount" "$world"
    size=$(stat -c %s "$world")
    # shellcheck disable=SC2086  # args splits into words on purpose
    $exe $args "$world" >"$tmp/listing" || true
    # shellcheck disable=SC2086
    read -r t_prog c_prog t_cat c_cat < <(paired "$tmp/out" "$tmp/listing" $exe $args "$world")
    t_xxd=$(median "${core[@]}" sh -c "xxd '$world' >'$tmp/out'")
    # shellcheck disable=SC2086
    rss=$(peak_kib $exe $args "$world")
    seconds[$mb]=$t_prog; bytes[$mb]=$size
    vs_lister=-
    if [ "$program" = "${lister_of[$kind]}" ]; then
      lister_seconds[$kind-$mb]=$t_prog
    elif [ -n "${lister_seconds[$kind-$mb]:-}" ]; then
      vs_lister=$(printf '%.2fx' "$(echo "$t_prog / ${lister_seconds[$kind-$mb]}" | bc -l)")
    fi
    printf '%-34s %8.1f %9.1f %9.1f %12.2fx %11.2fx %10.2fx %12s %10s\n' "$label" "$(echo "$size / 1000000" | bc -l)" \
      "$(echo "$size / 1000000 / $t_prog" | bc -l)" "$(echo "$size / 1000000 / $t_xxd" | bc -l)" \
      "$(echo "$t_xxd / $t_prog" | bc -l)" "$(echo "$t_prog / $t_cat" | bc -l)" "$(echo "$c_prog / $c_cat" | bc -l)" \
      "$rss" "$vs_lister"
    rm -f "$world"
  done
  a=${sizes_mb[-2]} b=${sizes_mb[-1]}
  printf '%-34s growth: %.2fx the input (%d to %d MB) takes %.2fx the time (equal figures: linear)\n' "$label" \
    "$(echo "${bytes[$b]} / ${bytes[$a]}" | bc -l)" "$a" "$b" "$(echo "${seconds[$b]} / ${seconds[$a]}" | bc -l)"
done
fi

# The map keeps every station it draws in memory (the files are read once):
# its peak resident memory on a 20 MB world, against the CSV export of the
# same file, which keeps nothing, and what that makes per station.
if want map; then
map_world="$tmp/navaids-20.scx"
say "map memory: a 20 MB navaids world, worldexport --format svg against --format csv"
$bin/bench/make_world navaids 20000000 "$map_world"
stations=$(($($bin/bin/worldexport --format csv "$map_world" | wc -l) - 1))
rss_map=$(peak_kib $bin/bin/worldexport --format svg "$map_world")
rss_csv=$(peak_kib $bin/bin/worldexport --format csv "$map_world")
printf '\nmap of a 20 MB world (%d stations): peak RSS %s KiB (csv of the same file: %s KiB),\n' \
  "$stations" "$rss_map" "$rss_csv"
printf '%.1f bytes per station kept (the difference over the stations)\n' \
  "$(echo "($rss_map - $rss_csv) * 1024 / $stations" | bc -l)"
# The map against the CSV export of the same file, the two in turns in
# this run, by wall and by processor time: the aim is at most 3 times the
# export's time on A4, its sheet by default, under 10 MB of SVG.
say "map time: the 20 MB world, worldexport --format svg (A4) against --format csv, $runs runs in turns"
declare -a map_wall=() map_cpu=() csv_wall=() csv_cpu=()
for ((i = 0; i < runs; i++)); do
  read -r w c < <($bin/bench/time_run "$tmp/out" "${core[@]}" $bin/bin/worldexport --format svg "$map_world")
  map_wall+=("$w"); map_cpu+=("$c")
  read -r w c < <($bin/bench/time_run "$tmp/out.csv" "${core[@]}" $bin/bin/worldexport --format csv "$map_world")
  csv_wall+=("$w"); csv_cpu+=("$c")
done
t_map=$(middle "${map_wall[@]}"); c_map=$(middle "${map_cpu[@]}")
t_csv=$(middle "${csv_wall[@]}"); c_csv=$(middle "${csv_cpu[@]}")
map_bytes=$(stat -c %s "$tmp/out")
printf 'map of a 20 MB world on A4: %.3f s, %.1f MB of SVG; csv export of the same file: %.3f s\n' \
  "$t_map" "$(echo "$map_bytes / 1000000" | bc -l)" "$t_csv"
printf 'map time / csv time = %.2fx by wall time, %.2fx by processor time (LOWER is better; the aim is at most 3.00x)\n' \
  "$(echo "$t_map / $t_csv" | bc -l)" "$(echo "$c_map / $c_csv" | bc -l)"
rm -f "$map_world"
fi

# worldcheck against the CSV export of the same world, output to /dev/null:
# the 20 MB uniform world (about 450,000 stations, most at sea), and
# clustered worlds round a dozen busy regions, of as many stations and of
# as many as the world's real navaids (about 3,650 VORs and 6,750 NDBs).
# The pairs go through a spatial index; every check keeps the stations, so
# the memory is told per station, over the CSV export's own.
if want check; then
say "worldcheck: a 20 MB navaids world and two clustered ones, against worldexport --format csv"
printf '\n%-36s %9s %9s %9s %9s %9s %12s %10s %9s %9s %9s\n' worldcheck stations findings seconds csv_s vs_csv peak_RSS_KiB \
  B/station out_MB/s csv_MB/s per_byte
for world_kind in "navaids 20000000" "clustered 450000" "clustered 10400"; do
  read -r kind amount <<<"$world_kind"
  world="$tmp/check-$kind-$amount.scx"
  $bin/bench/make_world "$kind" "$amount" "$world"
  stations=$(($($bin/bin/worldexport --format csv "$world" | wc -l) - 1))
  # The export and both runs of worldcheck in turns, so that all three see
  # the same load.
  read -r t_csv t_skip t_every < <(medians_in_turn "$bin/bin/worldexport --format csv '$world' >/dev/null" \
    "$bin/bin/worldcheck --fail-on none --skip at-sea '$world' >/dev/null" \
    "$bin/bin/worldcheck --fail-on none '$world' >/dev/null")
  csv_bytes=$($bin/bin/worldexport --format csv "$world" | wc -c)
  rss_csv=$(peak_kib $bin/bin/worldexport --format csv "$world")
  for args in "--skip at-sea" ""; do
    # shellcheck disable=SC2086  # args splits into words on purpose
    findings=$($bin/bin/worldcheck --format csv --fail-on none $args "$world" | wc -l)
    if [ -n "$args" ]; then t_check=$t_skip; else t_check=$t_every; fi
    # shellcheck disable=SC2086
    check_bytes=$($bin/bin/worldcheck --fail-on none $args "$world" | wc -c)
    # shellcheck disable=SC2086
    rss=$(peak_kib $bin/bin/worldcheck --fail-on none $args "$world")
    out_rate=$(echo "$check_bytes / 1000000 / $t_check" | bc -l)
    csv_rate=$(echo "$csv_bytes / 1000000 / $t_csv" | bc -l)
    printf '%-36s %9d %9d %9.3f %9.3f %8.2fx %12s %10.1f %9.0f %9.0f %8.2fx\n' "$kind $amount ${args:-(every check)}" \
      "$stations" "$((findings - 1))" "$t_check" "$t_csv" "$(echo "$t_check / $t_csv" | bc -l)" "$rss" \
      "$(echo "($rss - $rss_csv) * 1024 / $stations" | bc -l)" "$out_rate" "$csv_rate" "$(echo "$csv_rate / $out_rate" | bc -l)"
  done
  rm -f "$world"
done
echo "vs_csv: worldcheck time / worldexport --format csv time on the same world (LOWER is better)"
echo "out_MB/s, csv_MB/s: bytes written per second by worldcheck (its text) and by the CSV export"
echo "per_byte: the time worldcheck takes per byte written / the export's (LOWER is better; 1.00: as fast per byte)"
fi

# at-sea's findings: on the clustered worlds, and on a world of the islands
# and platforms of bench/islands_and_platforms.csv, whose truth is known
# (the islands are land, the platforms at sea); the stations still found at
# sea are named.
if want sea; then
say "at-sea: the clustered worlds and a world of islands and platforms"
printf '\n%-36s %9s %9s\n' at-sea stations at_sea
for amount in 10400 450000; do
  world="$tmp/sea-clustered-$amount.scx"
  $bin/bench/make_world clustered "$amount" "$world"
  stations=$(($($bin/bin/worldexport --format csv "$world" | wc -l) - 1))
  found=$($bin/bin/worldcheck --format csv --only at-sea --fail-on none "$world" | tail -n +2 | wc -l)
  printf '%-36s %9d %9d\n' "clustered $amount" "$stations" "$found"
  rm -f "$world"
done
places="$tmp/sea-places.scx"
$bin/bench/make_place_world bench/islands_and_platforms.csv "$places"
total=$(grep -cv '^#' bench/islands_and_platforms.csv)
found=$($bin/bin/worldcheck --format csv --only at-sea --fail-on none "$places" | tail -n +2 | wc -l)
printf '%-36s %9d %9d\n' "islands and platforms" "$total" "$found"
echo "at sea there:"
$bin/bin/worldcheck --format csv --only at-sea --fail-on none "$places" | tail -n +2 | cut -d, -f4 | tr '\n' ' '
echo
rm -f "$places"
fi

# worlddiff on two 20 MB worlds that differ in 1% of their records.
if want diff; then
  bash bench/diff_bench.sh "$bin" "$runs" "$cpu"
fi

# Start-up: one process per small file, against cat on each.
if want startup; then
small=examples/WORLD3.SCX
say "start-up: 1,000 copies of $small, one process each, navlist against cat"
mkdir "$tmp/small"
for i in $(seq 1000); do cp "$small" "$tmp/small/$i.scx"; done
t_nav=$(median "${core[@]}" sh -c "for f in $tmp/small/*.scx; do $bin/bin/navlist \"\$f\" >/dev/null; done")
t_cat=$(median "${core[@]}" sh -c "for f in $tmp/small/*.scx; do cat \"\$f\" >/dev/null; done")
printf '\nstart-up, 1,000 files of %d bytes, one process each: navlist %.3f s, cat %.3f s;\n' \
  "$(stat -c %s "$small")" "$t_nav" "$t_cat"
printf 'navlist time / cat time = %.2fx (LOWER is better; 1.00: starts as fast as cat)\n' \
  "$(echo "$t_nav / $t_cat" | bc -l)"
fi

# The html page in a browser, where Debian's python3 has selenium.
if want page && /usr/bin/python3 -c 'import selenium' 2>/dev/null && [ -x /usr/bin/chromium ]; then
  say "the html page of a 20 MB world in headless Chromium"
  echo
  /usr/bin/python3 bench/page_bench.py "$bin"
fi


# The records' digest: every data format writes it, and the walk takes it
# of every record's bytes. The export of a 100 MB world in each format,
# against the same export by a build of the commit before the digest came
# (the parent of 0f4a2e1), built in a worktree of its own in the temporary
# folder and removed after. Formats that came later have nothing to be
# compared with.
digest_commit=0f4a2e181768c629432a62a8f1a5e163079067c7
if want digest; then
  if git rev-parse -q --verify "$digest_commit^{commit}" >/dev/null 2>&1; then
    before_digest="$tmp/before-digest"
    say "digest: building the commit before $digest_commit in $before_digest"
    git worktree add -q --detach "$before_digest" "$digest_commit^"
    (cd "$before_digest" && cmake --preset release >/dev/null && cmake --build --preset release --parallel "$jobs" --target worldexport >/dev/null)
    old_export=$before_digest/build/release/worldexport/worldexport
    world="$tmp/digest-100.scx"
    $bin/bench/make_world navaids 100000000 "$world"
    old_formats=$($old_export --help | sed -n 's/.*--format FORMAT:{\([^}]*\)}.*/\1/p' | tr ',' ' ')
    # Its help names the formats as words: "csv (default), jsonl, ... or html".
    new_formats=$($bin/bin/worldexport --help | sed -n 's/.*--format FORMAT *Output format: //p' |
      sed -e 's/ (default)//' -e 's/,/ /g' -e 's/ or / /')
    printf '\nthe digest: worldexport on a %.1f MB world, median of %d paired runs against the commit before the digest\n' \
      "$(echo "$(stat -c %s "$world") / 1000000" | bc -l)" "$runs"
    printf '  %-11s %10s %10s %9s   %s\n' format before_s now_s ratio "(aim: at most 1.10)"
    for format in $new_formats; do
      if [[ " $old_formats " != *" $format "* ]]; then
        printf '  %-11s %10s %10s %9s   %s\n' "$format" - - - "no such format before the digest"
        continue
      fi
      say "digest: --format $format, $runs paired runs"
      read -r t_old t_new < <(medians_in_turn "$old_export --format $format '$world' >'$tmp/out'" \
        "$bin/bin/worldexport --format $format '$world' >'$tmp/out'")
      ratio=$(echo "$t_new / $t_old" | bc -l)
      printf '  %-11s %10.3f %10.3f %8.2fx   %s\n' "$format" "$t_old" "$t_new" "$ratio" \
        "$( (( $(echo "$ratio <= 1.10" | bc -l) )) && echo within || echo OVER)"
    done
    rm -f "$world"
    git worktree remove --force "$before_digest"
    before_digest=""
  else
    say "digest: not a checkout holding $digest_commit; the digest's cost is not measured"
  fi
fi

# worldpatch on a 100 MB world, against the floor of what any patch must
# do: copy the world, sync the copy to the disk, and export the world once
# (the user's own export, which the patch reads back). Fed its own CSV
# export (every row as it is: nothing changes, every value is checked), and
# an edits file of 5 rows that each rename a station; -o writes and syncs
# the patched world either way. The peak memory against the world's size.
if want patch; then
  world="$tmp/patch-100.scx"
  say "patch: a 100 MB navaids world, its CSV export, and 5 renames"
  $bin/bench/make_world navaids 100000000 "$world"
  size=$(stat -c %s "$world")
  $bin/bin/worldexport --format csv "$world" >"$tmp/identity.csv"
  rows=$(($(wc -l <"$tmp/identity.csv") - 1))
  awk -F, -v rows="$rows" 'BEGIN { OFS = "," }
    NR == 1 { print; next }
    (NR - 2) % int(rows / 5) == 0 && printed < 5 { $5 = $5 "X"; print; printed++ }' "$tmp/identity.csv" >"$tmp/five.csv"
  # Every record edited: each station's name with its last letter made Q
  # (a name ending in Q already stays as it is), so that a change is kept
  # for nearly every record of the world.
  awk -F, 'BEGIN { OFS = "," } NR == 1 { print; next } { $5 = substr($5, 1, length($5) - 1) "Q"; print }' \
    "$tmp/identity.csv" >"$tmp/every.csv"
  # Every position edited: each latitude with its sign flipped, as a typo
  # would (a latitude of 0 stays), so that every station moves and is told.
  awk -F, 'BEGIN { OFS = "," } NR == 1 { print; next } { $6 = -$6; print }' "$tmp/identity.csv" >"$tmp/flipped.csv"
  say "patch: the floor, the export fed back and the 5 renames, in turns, $runs runs each"
  read -r t_floor t_identity t_five < <(medians_in_turn \
    "cp '$world' '$tmp/copy.scx' && sync '$tmp/copy.scx' && $bin/bin/worldexport --format csv '$world' >'$tmp/out'" \
    "$bin/bin/worldpatch '$world' '$tmp/identity.csv' -o '$tmp/patched.scx' >'$tmp/out' 2>/dev/null" \
    "$bin/bin/worldpatch '$world' '$tmp/five.csv' -o '$tmp/patched.scx' >'$tmp/out' 2>/dev/null")
  rss_identity=$(peak_kib $bin/bin/worldpatch "$world" "$tmp/identity.csv" -o "$tmp/patched.scx")
  rss_five=$(peak_kib $bin/bin/worldpatch "$world" "$tmp/five.csv" -o "$tmp/patched.scx")
  say "patch: every station renamed, one run"
  t0=$EPOCHREALTIME
  "${core[@]}" $bin/bin/worldpatch "$world" "$tmp/every.csv" -o "$tmp/patched.scx" >"$tmp/out" 2>/dev/null || true
  t_every=$(echo "$EPOCHREALTIME - $t0" | bc -l)
  changed_every=$(wc -l <"$tmp/out")
  rss_every=$(peak_kib $bin/bin/worldpatch "$world" "$tmp/every.csv" -o "$tmp/patched.scx")
  rss_flipped=$(peak_kib $bin/bin/worldpatch "$world" "$tmp/flipped.csv" -o "$tmp/patched.scx")
  world_kib=$(echo "$size / 1024" | bc -l)
  verdict() { (( $(echo "$1 <= $2" | bc -l) )) && echo within || echo OVER; }
  printf '\nworldpatch on a %.1f MB world (%d records), median of %d runs in turns on CPU %s\n' \
    "$(echo "$size / 1000000" | bc -l)" "$rows" "$runs" "$cpu"
  printf '  floor: cp of the world, sync of the copy, one CSV export: %.3f s\n' "$t_floor"
  r=$(echo "$t_identity / $t_floor" | bc -l)
  printf '  its own export fed back (%d rows):   %7.3f s  %5.2fx the floor (aim: at most 2.50, %s)\n' "$rows" \
    "$t_identity" "$r" "$(verdict "$r" 2.5)"
  r=$(echo "$t_five / $t_floor" | bc -l)
  printf '  5 renames:                             %7.3f s  %5.2fx the floor (aim: at most 2.00, %s)\n' "$t_five" "$r" \
    "$(verdict "$r" 2.0)"
  r=$(echo "$rss_identity / $world_kib" | bc -l)
  printf '  peak memory, its own export:   %8s KiB  %5.2fx the world (aim: at most 1.50, %s)\n' "$rss_identity" "$r" \
    "$(verdict "$r" 1.5)"
  r=$(echo "$rss_five / $world_kib" | bc -l)
  printf '  peak memory, 5 renames:        %8s KiB  %5.2fx the world (aim: at most 1.50, %s)\n' "$rss_five" "$r" \
    "$(verdict "$r" 1.5)"
  r=$(echo "$t_every / $t_floor" | bc -l)
  printf '  every station renamed (%d changes, one run): %7.3f s  %5.2fx the floor\n' "$changed_every" "$t_every" "$r"
  r=$(echo "$rss_every / $world_kib" | bc -l)
  printf '  peak memory, every station renamed: %8s KiB  %5.2fx the world (aim: at most 1.50, %s)\n' "$rss_every" \
    "$r" "$(verdict "$r" 1.5)"
  r=$(echo "$rss_flipped / $world_kib" | bc -l)
  printf '  peak memory, every latitude flipped: %7s KiB  %5.2fx the world (aim: at most 1.50, %s)\n' "$rss_flipped" \
    "$r" "$(verdict "$r" 1.5)"
  rm -f "$world" "$tmp/identity.csv" "$tmp/five.csv" "$tmp/every.csv" "$tmp/flipped.csv" "$tmp/copy.scx" \
    "$tmp/patched.scx"
fi
