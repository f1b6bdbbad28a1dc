#!/usr/bin/env bash
# Runs both fuzz harnesses for a bounded, repeatable time each, in parallel,
# on a working corpus grown from the seeds. Fails on any finding; the input
# that caused it is left in build/fuzz/findings/.
#   fuzz/run.sh [SECONDS_EACH]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=build/fuzz/run
mkdir -p "$work" build/fuzz/findings
build/fuzz/fuzz/make_seeds "$work/seeds"

pids=()
for program in navlist atislist; do
  corpus="$work/corpus-$program"
  mkdir -p "$corpus"
  build/fuzz/fuzz/${program}_fuzzer "$corpus" "$work/seeds" "fuzz/regressions/$program" \
    -dict=fuzz/world.dict -seed=1 -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/findings/$program-" -print_final_stats=1 \
    >"$work/$program.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  program=$([ "$i" = 0 ] && echo navlist || echo atislist)
  if wait "${pids[$i]}"; then
    echo "$program: clean; $(grep -E '^stat::number_of_executed_units' "$work/$program.log" | sed 's/.*: *//') executions," \
         "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/$program.log" | tail -n 1)"
  else
    echo "$program: FINDING, see $work/$program.log and build/fuzz/findings/"
    tail -n 40 "$work/$program.log"
    status=1
  fi
done
exit $status
