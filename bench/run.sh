#!/usr/bin/env bash
# Builds the release preset and runs every benchmark pinned to one core, then prints the headline
# figures: the median real time of each benchmark over the repetitions, and the simulator's speed.
#
#   bench/run.sh [--core N] [--repetitions N] [--filter REGEX] [--no-sim]
#
# Pinning keeps the figures comparable on a shared machine; run it on a quiet one for numbers
# worth quoting. The JSON of every run is kept in build/release/bench/results/.
set -euo pipefail
cd "$(dirname "$0")/.."

core=$(( $(nproc 2>/dev/null || echo 1) - 1 ))
reps=5
filter=""
sim=1
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core="$2"; shift 2 ;;
    --repetitions) reps="$2"; shift 2 ;;
    --filter) filter="$2"; shift 2 ;;
    --no-sim) sim=0; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench/run.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$core$reps" in *[!0-9]*) echo "bench/run.sh: --core and --repetitions take whole numbers" >&2; exit 2 ;; esac

./scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc 2>/dev/null || echo 2)" >/dev/null

pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$core"); else echo "bench/run.sh: taskset not found, running unpinned" >&2; fi

out=build/release/bench/results
mkdir -p "$out"
benches=$(find build/release/bench -maxdepth 1 -type f -name '*_bench' -perm -u+x | sort)
[ -n "$benches" ] || { echo "bench/run.sh: no benchmarks were built" >&2; exit 1; }

printf '%-64s %14s\n' "benchmark (median of $reps, core $core)" "real time"
for b in $benches; do
  name=$(basename "$b")
  args=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true
        --benchmark_out="$out/$name.json" --benchmark_out_format=json)
  [ -n "$filter" ] && args+=(--benchmark_filter="$filter")
  # The medians, one line each (name, real time, unit), from the console report.
  "${pin[@]}" "$b" "${args[@]}" --benchmark_format=console 2>/dev/null |
    awk '$1 ~ /_median$/ { sub(/_median$/, "", $1); printf "%-64s %10s %s\n", $1, $2, $3 }'
done

if [ "$sim" = 1 ]; then
  echo
  echo "simulator: caboose-siege sim --levels 50 --seed 7 (core $core)"
  "${pin[@]}" build/release/apps/caboose-siege sim --levels 50 --seed 7 | tail -n 2
fi
