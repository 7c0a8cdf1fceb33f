#!/usr/bin/env bash
# The render benchmark: the real game in a 540x960 window under a virtual X display, drawn by
# Mesa's software renderer (llvmpipe) with two threads on two cores, vsync off. A tester's script
# waits for level 1-1's battle, lets it run, and quits; only the frames drawn while the battle ran
# count. Prints the frame time's median and 95th percentile and the frames per second they mean,
# and the median CPU time the process (game and renderer threads) spent per frame, which a busy
# machine disturbs less than the frame time.
#
#   bench/render_bench.sh [--seconds S] [--cores LIST] [--binary PATH]
#
# Defaults: 20 s of battle on cores 0,1 (taskset), the release build's binary (built if missing).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
cores=0,1
binary=build/release/apps/caboose-siege
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench/render_bench.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$seconds" in ''|*[!0-9.]*) echo "bench/render_bench.sh: --seconds takes a number" >&2; exit 2 ;; esac
command -v xvfb-run >/dev/null || { echo "bench/render_bench.sh: xvfb-run not found (install xvfb and xauth)" >&2; exit 1; }
command -v taskset >/dev/null || { echo "bench/render_bench.sh: taskset not found" >&2; exit 1; }
if [ ! -x "$binary" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j2 --target caboose-siege >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/battle.txt" <<EOF
# level 1-1: the level timer shows once the battle runs
wait-for LevelCountDown 60
wait $seconds
quit
EOF

LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 taskset -c "$cores" \
  xvfb-run -a -s "-screen 0 540x960x24" "$binary" --script "$work/battle.txt" --window 540x960 \
  --data-dir "$work/data" --frame-log "$work/frames.txt" >"$work/game.log" 2>&1 ||
  { echo "bench/render_bench.sh: the game failed:" >&2; tail -n 20 "$work/game.log" >&2; exit 1; }

# Battle frames only, sorted by time; nearest-rank percentiles.
awk '$2 == 1 { print $1 }' "$work/frames.txt" | sort -n > "$work/battle_ms.txt"
awk '$2 == 1 { print $3 }' "$work/frames.txt" | sort -n > "$work/battle_cpu.txt"
n=$(wc -l < "$work/battle_ms.txt")
[ "$n" -gt 0 ] || { echo "bench/render_bench.sh: no battle frame was drawn" >&2; exit 1; }
pick() { sed -n "$(( ($1 * n + 99) / 100 ))p" "$2"; }
p50=$(pick 50 "$work/battle_ms.txt")
p95=$(pick 95 "$work/battle_ms.txt")
cpu50=$(pick 50 "$work/battle_cpu.txt")
echo "render: 540x960 battle, llvmpipe LP_NUM_THREADS=2 on cores $cores, $n battle frames"
awk -v a="$p50" -v b="$p95" -v c="$cpu50" 'BEGIN {
  printf "frame time p50 %.2f ms (%.1f frames/s), p95 %.2f ms (%.1f frames/s); CPU per frame p50 %.2f ms\n",
         a, 1000 / a, b, 1000 / b, c }'
