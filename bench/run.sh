#!/usr/bin/env bash
# Throughput benchmark: builds the release preset, generates world files of
# 1, 10 and 100 MB and 1,000 small ones into a temporary folder, and times
# each program below on one core against xxd and cat. Prints figures;
# asserts nothing.
#   bench/run.sh [RUNS]     (default 5; the median of RUNS runs is shown)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

# What is timed, one line each: the program (built as target and found at
# build/release/PROGRAM/PROGRAM), the kind of world it reads (make_world
# KIND), then any arguments that go before the path.
cases=(
  "navlist navaids"
  "atislist atis"
  "worldexport navaids --format csv"
  "worldexport navaids --format jsonl"
  "worldexport navaids --format geojson"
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
declare -A lister_of=([navaids]=navlist [atis]=atislist)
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

programs=()
for c in "${cases[@]}"; do
  read -r program _ <<<"$c"
  [[ " ${programs[*]} " == *" $program "* ]] || programs+=("$program")
done
say "building the release preset (build/release): ${programs[*]} make_world"
cmake --preset release >/dev/null
cmake --build --preset release --target "${programs[@]}" worldpatch worldcheck worlddiff make_world >/dev/null
bin=build/release
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpu=$(( $(nproc) > 2 ? 2 : 0 ))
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
peak_kib() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'; }

cat <<EOF
Every time is the median of $runs runs on CPU $cpu, output to a file in $tmp.
  MB/s            input bytes read per second by the program (higher is better)
  xxd_MB/s        the same for 'xxd FILE > out' on the same input, for scale
  speed_vs_xxd    xxd time / program time: how many times faster than xxd
                  (HIGHER is better; above 1.00 the program is faster)
  time_vs_cat     program time / time of 'cat LISTING > out' copying the
                  program's own output, the cost of writing those bytes at
                  all (LOWER is better; 1.00: as fast as that copy)
  peak_RSS_KiB    peak resident memory of one run (GNU time)
  vs_lister       worldexport only: its time / the time of the lister of
                  that kind of world (navlist, atislist) on the same file
                  (LOWER is better; 1.00: as fast as the listing)

EOF
printf '%-34s %8s %9s %9s %13s %12s %12s %10s\n' program input_MB MB/s xxd_MB/s speed_vs_xxd time_vs_cat peak_RSS_KiB \
  vs_lister
declare -A lister_seconds=()
for c in "${cases[@]}"; do
  read -r program kind args <<<"$c"
  exe=$bin/$program/$program
  label="$program${args:+ $args}"
  declare -A seconds=() bytes=()
  for mb in "${sizes_mb[@]}"; do
    world="$tmp/$kind-$mb.scx"
    say "$label: $mb MB $kind world, $runs runs each of the program, xxd and cat"
    $bin/bench/make_world "$kind" $((mb * 1000000)) "$world"
    size=$(stat -c %s "$world")
    # shellcheck disable=SC2086  # args splits into words on purpose
    $exe $args "$world" >"$tmp/listing" || true
    t_prog=$(median "${core[@]}" sh -c "$exe $args '$world' >'$tmp/out'; true")
    t_xxd=$(median "${core[@]}" sh -c "xxd '$world' >'$tmp/out'")
    t_cat=$(median "${core[@]}" sh -c "cat '$tmp/listing' >'$tmp/out'")
    # shellcheck disable=SC2086
    rss=$(peak_kib $exe $args "$world")
    seconds[$mb]=$t_prog; bytes[$mb]=$size
    vs_lister=-
    if [ "$program" = "${lister_of[$kind]}" ]; then
      lister_seconds[$kind-$mb]=$t_prog
    elif [ -n "${lister_seconds[$kind-$mb]:-}" ]; then
      vs_lister=$(printf '%.2fx' "$(echo "$t_prog / ${lister_seconds[$kind-$mb]}" | bc -l)")
    fi
    printf '%-34s %8.1f %9.1f %9.1f %12.2fx %11.2fx %12s %10s\n' "$label" "$(echo "$size / 1000000" | bc -l)" \
      "$(echo "$size / 1000000 / $t_prog" | bc -l)" "$(echo "$size / 1000000 / $t_xxd" | bc -l)" \
      "$(echo "$t_xxd / $t_prog" | bc -l)" "$(echo "$t_prog / $t_cat" | bc -l)" "$rss" "$vs_lister"
    rm -f "$world"
  done
  a=${sizes_mb[-2]} b=${sizes_mb[-1]}
  printf '%-34s growth: %.2fx the input (%d to %d MB) takes %.2fx the time (equal figures: linear)\n' "$label" \
    "$(echo "${bytes[$b]} / ${bytes[$a]}" | bc -l)" "$a" "$b" "$(echo "${seconds[$b]} / ${seconds[$a]}" | bc -l)"
done

# The map keeps every station it draws in memory (the files are read once):
# its peak resident memory on a 20 MB world, against the CSV export of the
# same file, which keeps nothing, and what that makes per station.
map_world="$tmp/navaids-20.scx"
say "map memory: a 20 MB navaids world, worldexport --format svg against --format csv"
$bin/bench/make_world navaids 20000000 "$map_world"
stations=$(($($bin/worldexport/worldexport --format csv "$map_world" | wc -l) - 1))
rss_map=$(peak_kib $bin/worldexport/worldexport --format svg "$map_world")
rss_csv=$(peak_kib $bin/worldexport/worldexport --format csv "$map_world")
printf '\nmap of a 20 MB world (%d stations): peak RSS %s KiB (csv of the same file: %s KiB),\n' \
  "$stations" "$rss_map" "$rss_csv"
printf '%.1f bytes per station kept (the difference over the stations)\n' \
  "$(echo "($rss_map - $rss_csv) * 1024 / $stations" | bc -l)"
# The map against the CSV export of the same file, timed in turn in this
# run: the map's aim is at most 5 times the export's time on A4, its sheet
# by default, under 10 MB of SVG.
say "map time: the 20 MB world, worldexport --format svg (A4) against --format csv, $runs runs each"
t_map=$(median "${core[@]}" sh -c "$bin/worldexport/worldexport --format svg '$map_world' >'$tmp/out'")
map_bytes=$(stat -c %s "$tmp/out")
t_csv=$(median "${core[@]}" sh -c "$bin/worldexport/worldexport --format csv '$map_world' >'$tmp/out'")
printf 'map of a 20 MB world on A4: %.3f s, %.1f MB of SVG; csv export of the same file: %.3f s\n' \
  "$t_map" "$(echo "$map_bytes / 1000000" | bc -l)" "$t_csv"
printf 'map time / csv time = %.2fx (LOWER is better; the aim is at most 5.00x)\n' "$(echo "$t_map / $t_csv" | bc -l)"
rm -f "$map_world"

# worldcheck against the CSV export of the same world, output to /dev/null:
# the 20 MB uniform world (about 450,000 stations, most at sea), and
# clustered worlds round a dozen busy regions, of as many stations and of
# as many as the world's real navaids (about 3,650 VORs and 6,750 NDBs).
# The pairs go through a spatial index; every check keeps the stations, so
# the memory is told per station, over the CSV export's own.
say "worldcheck: a 20 MB navaids world and two clustered ones, against worldexport --format csv"
printf '\n%-36s %9s %9s %9s %9s %9s %12s %10s\n' worldcheck stations findings seconds csv_s vs_csv peak_RSS_KiB B/station
for world_kind in "navaids 20000000" "clustered 450000" "clustered 10400"; do
  read -r kind amount <<<"$world_kind"
  world="$tmp/check-$kind-$amount.scx"
  $bin/bench/make_world "$kind" "$amount" "$world"
  stations=$(($($bin/worldexport/worldexport --format csv "$world" | wc -l) - 1))
  t_csv=$(median "${core[@]}" sh -c "$bin/worldexport/worldexport --format csv '$world' >/dev/null")
  rss_csv=$(peak_kib $bin/worldexport/worldexport --format csv "$world")
  for args in "--skip at-sea" ""; do
    # shellcheck disable=SC2086  # args splits into words on purpose
    findings=$($bin/worldcheck/worldcheck --format csv --fail-on none $args "$world" | wc -l)
    t_check=$(median "${core[@]}" sh -c "$bin/worldcheck/worldcheck --fail-on none $args '$world' >/dev/null")
    # shellcheck disable=SC2086
    rss=$(peak_kib $bin/worldcheck/worldcheck --fail-on none $args "$world")
    printf '%-36s %9d %9d %9.3f %9.3f %8.2fx %12s %10.1f\n' "$kind $amount ${args:-(every check)}" "$stations" \
      "$((findings - 1))" "$t_check" "$t_csv" "$(echo "$t_check / $t_csv" | bc -l)" "$rss" \
      "$(echo "($rss - $rss_csv) * 1024 / $stations" | bc -l)"
  done
  rm -f "$world"
done
echo "vs_csv: worldcheck time / worldexport --format csv time on the same world (LOWER is better)"

# worlddiff on two 20 MB worlds that differ in 1% of their records.
bash bench/diff_bench.sh "$bin" "$runs" "$cpu"

# Start-up: one process per small file, against cat on each.
small=examples/WORLD3.SCX
say "start-up: 1,000 copies of $small, one process each, navlist against cat"
mkdir "$tmp/small"
for i in $(seq 1000); do cp "$small" "$tmp/small/$i.scx"; done
t_nav=$(median "${core[@]}" sh -c "for f in $tmp/small/*.scx; do $bin/navlist/navlist \"\$f\" >/dev/null; done")
t_cat=$(median "${core[@]}" sh -c "for f in $tmp/small/*.scx; do cat \"\$f\" >/dev/null; done")
printf '\nstart-up, 1,000 files of %d bytes, one process each: navlist %.3f s, cat %.3f s;\n' \
  "$(stat -c %s "$small")" "$t_nav" "$t_cat"
printf 'navlist time / cat time = %.2fx (LOWER is better; 1.00: starts as fast as cat)\n' \
  "$(echo "$t_nav / $t_cat" | bc -l)"

# The html page in a browser, where Debian's python3 has selenium.
if /usr/bin/python3 -c 'import selenium' 2>/dev/null && [ -x /usr/bin/chromium ]; then
  say "the html page of a 20 MB world in headless Chromium"
  echo
  /usr/bin/python3 bench/page_bench.py "$bin"
fi
