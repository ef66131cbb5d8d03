#!/usr/bin/env bash
# Windowed frame times while driving the benches' loop through the city (driving_route.cfg:
# the car on the road collecting coins), for one game binary or two compared in one sitting.
#
#   bench/render/driving_frames.sh [--runs R] [--frames N] [--cases "1280x720:1 ..."]
#                                  [--script FILE] A [B]
#
# Each case is a window size and a quality preset (default: 1280x720 preset 1, 1280x720
# preset 3, 2400x1080 preset 1). Within a case the binaries take turns (A B A B ...), R runs
# each (default 3), so a change in the machine's load falls on both alike. Every run starts
# a fresh save in the city, sets the preset, drives the route and times N frames (default
# 1500) with --bench-frames, under Xvfb with Mesa's software rasteriser on two threads
# (LP_NUM_THREADS=2: about a phone GPU's share, the same on every machine). Each run's line
# shows the load average (uptime) it ran under; each case ends with the median of the runs'
# medians and 95th percentiles, their spread (lowest to highest), the 95th percentile over
# the median, and with two binaries B's median over A's per pair of runs.
# The first frames (the scene's start and getting into the car, about two game seconds)
# are among the N timed frames: the binaries' own --bench-frames times every frame.
# --script times another console script instead of the route:
# bench/render/downtown_view.cfg for the densest view downtown, or /dev/null for the start view.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runs=3
frames=1500
cases="1280x720:1 1280x720:3 2400x1080:1"
route="$here/driving_route.cfg"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    --script) route=$2; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    --*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 [--runs R] [--frames N] [--cases \"WxH:P ...\"] BINARY_A [BINARY_B]" >&2
  exit 2
fi
bins=("$@")
for b in "${bins[@]}"; do
  [[ -x "$b" ]] || { echo "not an executable: $b" >&2; exit 2; }
done
[[ "$runs" =~ ^[1-9][0-9]*$ && "$frames" =~ ^[1-9][0-9]*$ ]] || {
  echo "--runs and --frames take whole numbers" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 2; }
[[ -r "$route" ]] || { echo "missing $route" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "MEDIAN P95" of one run, or fails with the run's output.
run_once() {
  local bin=$1 size=$2 preset=$3 data
  data=$(mktemp -d "$work/save.XXXX")
  echo "quality $preset" >"$work/quality.cfg"
  local out
  if ! out=$(LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 timeout 900 \
      xvfb-run -a -s "-screen 0 ${size}x24" \
      "$bin" --scene 2 --window "$size" --data-dir "$data" \
      --exec "$work/quality.cfg" --exec "$route" --bench-frames "$frames" 2>&1); then
    echo "run failed: $bin $size preset $preset" >&2
    echo "$out" | tail -20 >&2
    return 1
  fi
  rm -rf "$data"
  local med p95
  med=$(echo "$out" | sed -n 's/^frame_ms_median = //p' | tail -1)
  p95=$(echo "$out" | sed -n 's/^frame_ms_p95 = //p' | tail -1)
  if [[ -z "$med" || -z "$p95" ]]; then
    echo "no frame figures from $bin (did the script stop early?)" >&2
    echo "$out" | tail -20 >&2
    return 1
  fi
  echo "$med $p95"
}

# "median [low-high]" of a list of numbers.
summary() {
  tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2;
    printf "%.2f [%.2f-%.2f]", m, v[1], v[NR] }'
}

echo "$(basename "$route"): $frames frames a run, $runs runs each, LP_NUM_THREADS=2, llvmpipe under Xvfb"
for i in "${!bins[@]}"; do echo "  $(printf "\\x$(printf %x $((65 + i)))") = ${bins[$i]}"; done
for c in $cases; do
  size=${c%%:*}
  preset=${c##*:}
  [[ "$size" =~ ^[0-9]+x[0-9]+$ && "$preset" =~ ^[1-3]$ ]] || {
    echo "a case is WIDTHxHEIGHT:PRESET, got '$c'" >&2; exit 2; }
  declare -A meds=() p95s=()
  ratios=""
  for ((r = 1; r <= runs; ++r)); do
    for i in "${!bins[@]}"; do
      name=$(printf "\\x$(printf %x $((65 + i)))")
      read -r med p95 < <(run_once "${bins[$i]}" "$size" "$preset")
      load=$(uptime | sed 's/.*load average: //')
      printf "  %s preset %s run %d %s: median %s ms, p95 %s ms (load %s)\n" \
        "$size" "$preset" "$r" "$name" "$med" "$p95" "$load"
      meds[$i]="${meds[$i]:-} $med"
      p95s[$i]="${p95s[$i]:-} $p95"
      if [[ $i -eq 1 ]]; then
        ratios="$ratios $(awk -v a="$prev" -v b="$med" 'BEGIN { printf "%.3f", b / a }')"
      fi
      prev=$med
    done
  done
  for i in "${!bins[@]}"; do
    name=$(printf "\\x$(printf %x $((65 + i)))")
    m=$(echo "${meds[$i]}" | summary)
    p=$(echo "${p95s[$i]}" | summary)
    over=$(awk -v m="${m%% *}" -v p="${p%% *}" 'BEGIN { printf "%.2f", p / m }')
    echo "$size preset $preset $name: median_ms = $m p95_ms = $p p95_over_median = $over"
  done
  if [[ ${#bins[@]} -eq 2 ]]; then
    echo "$size preset $preset B_over_A median = $(echo "$ratios" | summary)"
  fi
  unset meds p95s
done
