#!/usr/bin/env bash
# Throughput benchmark: builds the release preset, generates world files of
# 1, 10 and 100 MB (navaids and ATIS) and 1,000 small ones into a temporary
# folder, and times navlist and atislist against xxd and cat on one core.
# Prints figures; asserts nothing.
#   bench/run.sh [RUNS]     (default 5; the median is shown)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}

need=()
command -v xxd >/dev/null || need+=(xxd)
command -v bc >/dev/null || need+=(bc)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null
  else echo "bench: please install ${need[*]}" >&2; exit 1; fi
fi

cmake --preset release >/dev/null
cmake --build --preset release --target navlist atislist make_world >/dev/null
bin=build/release
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
core=(taskset -c "$(( $(nproc) > 2 ? 2 : 0 ))")

# Median wall time in seconds of running "$@" $runs times.
median() {
  local times=() t0 t1
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME; "$@"; t1=$EPOCHREALTIME
    times+=("$(echo "$t1 - $t0" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(( (runs + 1) / 2 ))p"
}
peak_kib() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ {print $2}'; }

printf '%-9s %7s %9s %9s %9s %9s %11s\n' program input_MB MB/s xxd_MB/s vs_xxd vs_cat peak_RSS_KiB
declare -A times sizes
for kind in navaids atis; do
  program=$([ $kind = navaids ] && echo navlist || echo atislist)
  for mb in 1 10 100; do
    world="$tmp/$kind-$mb.scx"
    $bin/bench/make_world $kind $((mb * 1000000)) "$world"
    size=$(stat -c %s "$world")
    $bin/$program/$program "$world" >"$tmp/listing" || true
    t_prog=$(median "${core[@]}" sh -c "$bin/$program/$program '$world' >'$tmp/out'; true")
    t_xxd=$(median "${core[@]}" sh -c "xxd '$world' >'$tmp/out'")
    t_cat=$(median "${core[@]}" sh -c "cat '$tmp/listing' >'$tmp/out'")
    rss=$(peak_kib $bin/$program/$program "$world")
    times[$mb]=$t_prog; sizes[$mb]=$size
    printf '%-9s %7.1f %9.1f %9.1f %8.2fx %8.2fx %11s\n' $program "$(echo "$size / 1000000" | bc -l)" \
      "$(echo "$size / 1000000 / $t_prog" | bc -l)" "$(echo "$size / 1000000 / $t_xxd" | bc -l)" \
      "$(echo "$t_xxd / $t_prog" | bc -l)" "$(echo "$t_prog / $t_cat" | bc -l)" "$rss"
    rm -f "$world"
  done
  printf '%-9s linearity: %.2fx the input takes %.2fx the time\n' $program \
    "$(echo "${sizes[100]} / ${sizes[10]}" | bc -l)" "$(echo "${times[100]} / ${times[10]}" | bc -l)"
done

# Start-up: one process per small file, against cat on each.
mkdir "$tmp/small"
for i in $(seq 1000); do cp examples/WORLD3.SCX "$tmp/small/$i.scx"; done
t_nav=$(median "${core[@]}" sh -c "for f in $tmp/small/*.scx; do $bin/navlist/navlist \"\$f\" >/dev/null; done")
t_cat=$(median "${core[@]}" sh -c "for f in $tmp/small/*.scx; do cat \"\$f\" >/dev/null; done")
printf '\n1,000 files of %d bytes, one process each: navlist %.3f s, cat %.3f s, ratio %.2f\n' \
  "$(stat -c %s examples/WORLD3.SCX)" "$t_nav" "$t_cat" "$(echo "$t_nav / $t_cat" | bc -l)"
