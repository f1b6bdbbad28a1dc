#!/usr/bin/env bash
# worlddiff on two 20 MB worlds that differ in 1% of their records (every
# hundredth renamed, every two hundredth also moved 3 NM, by worldpatch):
# its time against worldexport --format csv of one of them, on one core,
# and its peak resident memory a record of both. A uniform world and a
# clustered one (the stations gathered round a dozen regions, many of one
# identifier near each other). Prints figures; asserts nothing.
#   bench/diff_bench.sh BIN RUNS CPU     (run.sh gives them)
set -euo pipefail
bin=$1 runs=$2 cpu=$3
core=(taskset -c "$cpu")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
say() { echo "bench: $*" >&2; }
median() {
  local samples=() t0 t1
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME; "$@"; t1=$EPOCHREALTIME
    samples+=("$(echo "$t1 - $t0" | bc -l)")
  done
  printf '%s\n' "${samples[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p"
}
peak_kib() { { /usr/bin/time -v "$@" 2>&1 >/dev/null || true; } | awk -F': ' '/Maximum resident/ {print $2}'; }

echo
echo "worlddiff of two 20 MB worlds differing in 1% of their records, against worldexport --format csv of one"
echo "(time_vs_export: LOWER is better, the aim 3.00; bytes_per_record: peak RSS over the records of both)"
printf '%-10s %8s %9s %10s %10s %11s %15s %13s %17s\n' world MB records changed diff_s export_s time_vs_export \
  peak_RSS_KiB bytes_per_record
for kind in navaids clustered; do
  old="$tmp/old.scx" new="$tmp/new.scx"
  if [ "$kind" = navaids ]; then
    $bin/bench/make_world navaids 20000000 "$old"
  else
    $bin/bench/make_world clustered 495000 "$old"
  fi
  say "worlddiff: a 20 MB $kind world and a copy with 1% of its records edited, $runs runs each"
  # offset,kind,name,latitude_deg for every hundredth record: a new name,
  # and for every other one of those a latitude 0.05 degrees (3 NM) on.
  $bin/bin/worldexport "$old" | awk -F, 'NR == 1 { print "offset,kind,name,latitude_deg"; next }
    (NR - 1) % 100 == 0 && ($2 == "vor" || $2 == "ndb") {
      lat = ((NR - 1) % 200 == 0) ? $6 + ($6 > 0 ? -0.05 : 0.05) : ""
      printf "%s,%s,EDITED %d,%s\r\n", $3, $2, NR, lat }' >"$tmp/edits.csv"
  $bin/bin/worldpatch -o "$new" "$old" "$tmp/edits.csv" >/dev/null
  records=$(( $($bin/bin/worldexport "$old" | wc -l) - 1 + $($bin/bin/worldexport "$new" | wc -l) - 1 ))
  # (status 1: the worlds differ)
  changed=$( { $bin/bin/worlddiff "$old" "$new" || true; } | tail -n 1 | cut -d' ' -f1)
  t_diff=$(median "${core[@]}" sh -c "$bin/bin/worlddiff '$old' '$new' >'$tmp/out'; true")
  t_export=$(median "${core[@]}" sh -c "$bin/bin/worldexport --format csv '$old' >'$tmp/out'")
  rss=$(peak_kib "$bin/bin/worlddiff" "$old" "$new")
  printf '%-10s %8.1f %9d %10s %10.2f %11.2f %14.2fx %13s %17.1f\n' "$kind" \
    "$(echo "$(stat -c %s "$old") / 1000000" | bc -l)" "$records" "$changed" "$t_diff" "$t_export" \
    "$(echo "$t_diff / $t_export" | bc -l)" "$rss" "$(echo "$rss * 1024 / $records" | bc -l)"
  rm -f "$old" "$new"
done
