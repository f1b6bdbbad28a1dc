#!/usr/bin/env bash
# Runs every fuzz harness below for a bounded, repeatable time each, all in
# parallel, on a working corpus grown from the seeds. Prints what it runs,
# progress every PROGRESS seconds and a summary per harness. Fails on any
# finding; the input that caused it is left in build/fuzz/findings/.
#   fuzz/run.sh [SECONDS_EACH]     (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
progress=${PROGRESS:-30}

# The harnesses, one word each: NAME is the target NAME_fuzzer, and the
# inputs that once failed it are kept in fuzz/regressions/NAME/.
harnesses=(navlist atislist worldexport worldpatch worldcheck worlddiff)

say() { echo "fuzz: $*"; }

say "building the fuzz preset (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in build/fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

work=build/fuzz/run
mkdir -p "$work" build/fuzz/findings
say "making the seed corpus in $work/seeds (the exporter's in $work/seeds-worldexport)"
build/fuzz/fuzz/make_seeds "$work/seeds" "$work/seeds-worldexport" "$work/seeds-worldpatch" "$work/seeds-worldcheck" \
  "$work/seeds-worlddiff"
# The exporter's inputs start with the byte that picks the format, the
# patcher's with the byte that picks the world; the patcher reads edits,
# not worlds, and has a dictionary of their words.
seeds_of() {
  case $1 in
    worldexport|worldpatch|worldcheck|worlddiff) echo "$work/seeds-$1" ;;
    *) echo "$work/seeds" ;;
  esac
}
dict_of() { if [ "$1" = worldpatch ]; then echo fuzz/edits.dict; else echo fuzz/world.dict; fi; }

say "running ${#harnesses[@]} harnesses for $seconds s each, in parallel, seed 1; logs in $work/NAME.log"
pids=()
for name in "${harnesses[@]}"; do
  corpus="$work/corpus-$name"
  mkdir -p "$corpus"
  command=("build/fuzz/fuzz/${name}_fuzzer" "$corpus" "$(seeds_of "$name")" "fuzz/regressions/$name"
           -dict="$(dict_of "$name")" -seed=1 -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="build/fuzz/findings/$name-" -print_final_stats=1)
  echo "  ${command[*]}"
  "${command[@]}" >"$work/$name.log" 2>&1 &
  pids+=($!)
done

# The newest status line libFuzzer wrote: executions, coverage, corpus.
latest() {
  { grep -aoE '^#[0-9]+[[:space:]]+[A-Z]+[[:space:]]+cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9A-Za-z]+' "$work/$1.log" || true; } |
    tail -n 1 | sed -E 's/^#([0-9]+)[[:space:]]+[A-Z]+[[:space:]]+/\1 runs, /'
}

start=$SECONDS
next=$progress
running() { for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && return 0; done; return 1; }
while running; do
  sleep 1
  if (( SECONDS - start >= next )) && running; then
    line="$((SECONDS - start)) of $seconds s:"
    for name in "${harnesses[@]}"; do line+=" $name [$(latest "$name")]"; done
    say "$line"
    next=$((next + progress))
  fi
done

status=0
for i in "${!pids[@]}"; do
  name=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    say "$name: clean; $(grep -aE '^stat::number_of_executed_units' "$work/$name.log" | sed 's/.*: *//') executions," \
        "$(grep -aoE 'cov: [0-9]+ ft: [0-9]+' "$work/$name.log" | tail -n 1)"
  else
    say "$name: FINDING, see $work/$name.log and build/fuzz/findings/"
    tail -n 40 "$work/$name.log"
    status=1
  fi
done
exit $status
