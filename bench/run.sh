#!/usr/bin/env bash
# Builds the release preset and runs every benchmark pinned to one core, then prints the headline
# figures: the median real time of each benchmark over the repetitions (with the counters that
# are the figure itself, such as a save's p99), and the simulator's speed.
#
#   bench/run.sh [--core N] [--repetitions N] [--filter REGEX] [--no-sim] [--render]
#
# Pinning keeps the figures comparable on a shared machine; run it on a quiet one for numbers
# worth quoting. The JSON of every run is kept in build/release/bench/results/. The save
# benchmark writes in $TMPDIR (else /tmp): keep it on the disk to be measured. --render also runs
# bench/render_bench.sh (Xvfb, two cores).
set -euo pipefail
cd "$(dirname "$0")/.."

core=$(( $(nproc 2>/dev/null || echo 1) - 1 ))
reps=5
filter=""
sim=1
render=0
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core="$2"; shift 2 ;;
    --repetitions) reps="$2"; shift 2 ;;
    --filter) filter="$2"; shift 2 ;;
    --no-sim) sim=0; shift ;;
    --render) render=1; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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
  # The medians, one line each (name, real time, unit, and the percentile counters), from the
  # console report.
  "${pin[@]}" "$b" "${args[@]}" --benchmark_format=console 2>/dev/null |
    awk '$1 ~ /_median$/ {
      sub(/_median$/, "", $1); extra = ""
      for (i = 4; i <= NF; i++) if ($i ~ /^(p[0-9]+_ms|max_ms|frame_time)=/) extra = extra " " $i
      printf "%-64s %10s %s%s\n", $1, $2, $3, extra }'
done

if [ "$sim" = 1 ]; then
  echo
  echo "simulator: caboose-siege sim --levels 50 --seed 7 (core $core)"
  "${pin[@]}" build/release/apps/caboose-siege sim --levels 50 --seed 7 | tail -n 2
fi

if [ "$render" = 1 ]; then
  echo
  bench/render_bench.sh
fi
