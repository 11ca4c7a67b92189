#!/bin/sh
# Runs the benchmarks: painting and stored forms (Google Benchmark), then the
# demo's start-up and memory against a bare Qt window, timed from inside (each
# program's first painted frame) and from outside (the window drawn on the X
# server), all in one run on a private Xvfb display.
# Usage: bench/run.sh [runs-for-start-up]
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
RUNS="${1:-15}"

display=99
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=":$display"

echo "== painting and stored forms"
QT_QPA_PLATFORM=offscreen build/bench/kelhead-bench --benchmark_min_time=0.2 \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

echo
echo "== large forms: 2,000, 20,000 and 200,000 components"
QT_QPA_PLATFORM=offscreen build/bench/kelhead-large-form-bench --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true

echo
echo "== the designer with 1,000 and 10,000 components: select, arrow key, drag, inspector edit"
QT_QPA_PLATFORM=offscreen build/bench/kelhead-designer-bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true

echo
echo "== start-up to the first painted frame, $RUNS runs each"
python3 bench/startup.py "$RUNS" build/bench/demo-first-frame build/bench/bare-window

echo
echo "== start-up as a user sees it: to the window drawn on the X server, $RUNS runs each"
python3 bench/startup_visible.py "$RUNS" build/bench/first-frame-watch build/demo/kelhead-demo build/bench/bare-window
