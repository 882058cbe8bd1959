#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vantorel Demo from build/run.
# With a display: the configuration dialog, then the window, as usual.
# Without one: runs on a virtual display of its own, accepts the dialog, lets the
# demo run a few seconds, saves a screenshot (Print Screen), quits (Escape) and
# prints where the screenshot is; then runs the benchmark's headline phases, 3 rounds
# (scripts/benchmark.sh), and prints the ratios with their intervals and where its CSVs,
# chart and summary are. --full (or VANTOREL_FULL_BENCHMARK=1) runs all 121 phases instead.
set -euo pipefail
cd "$(dirname "$0")/.."

FULL_BENCHMARK="${VANTOREL_FULL_BENCHMARK:-}"
for argument in "$@"; do
  case "$argument" in
    --full) FULL_BENCHMARK=1 ;;
    *) echo "usage: bash scripts/run.sh [--full]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
bash scripts/build.sh
source scripts/xvfb.sh
source scripts/program_window.sh
cd build/run

run_on_display() {
  exec ./VantorelDemo
}

run_headless() {
  start_xvfb
  echo "No display: running on virtual display $DISPLAY"
  rm -f screenshot_1.png
  ./VantorelDemo >VantorelDemo.log 2>&1 &
  PROGRAM_PID=$!
  trap 'kill -9 "$PROGRAM_PID" 2>/dev/null || true; kill "$XVFB_PID" 2>/dev/null || true' EXIT

  local window
  if ! accept_dialog "$PROGRAM_PID" || ! window=$(wait_for_window "$WINDOW_TITLE" 60 "$PROGRAM_PID"); then
    echo "The program's output is in $PWD/VantorelDemo.log" >&2
    tail -n 20 VantorelDemo.log >&2
    return 1
  fi
  echo "The window is up; letting it run for a few seconds"
  sleep 5
  press_key "$window" Print
  local tries=0
  until [ -s screenshot_1.png ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "No screenshot was written" >&2; return 1; }
    sleep 0.1
  done
  sleep 0.5
  press_key "$window" Escape
  wait "$PROGRAM_PID"
  echo "Screenshot: $PWD/screenshot_1.png"

  # Without a display the benchmark is the main job: the phases behind the README's
  # ratios, three rounds, or with --full every phase once as F5 runs them.
  if [ -n "${VANTOREL_SKIP_BENCHMARK:-}" ]; then
    return 0
  fi
  if [ -n "$FULL_BENCHMARK" ]; then
    echo "Running the benchmark: 121 phases of 6 s, about 13 minutes (VANTOREL_SKIP_BENCHMARK=1 skips it)"
    (cd ../.. && bash scripts/benchmark.sh)
  else
    echo "Running the benchmark: the 10 headline phases x 3 rounds of 6 s, about 3 minutes" \
      "(--full: all 121 phases; VANTOREL_SKIP_BENCHMARK=1 skips it)"
    (cd ../.. && bash scripts/benchmark.sh --phases headline --rounds 3)
  fi
}

if display_works; then
  run_on_display
else
  run_headless
fi
