#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vantorel Demo from build/run.
# With a display: the configuration dialog, then the window, as usual.
# Without one: runs on a virtual display of its own, accepts the dialog, lets the
# demo run a few seconds, saves a screenshot (Print Screen), quits (Escape) and
# prints where the screenshot is; then measures the benchmark's headline ratios in paired
# blocks until every one is within +-5 % (scripts/benchmark.sh --precision 5), at most
# --minutes M (default 6). It ends with the answer: a
# line per ratio with its value, interval and verdict, and where the chart is; or, when the
# time ran out, what it has, plainly not answered, and what it would take. --full (or
# VANTOREL_FULL_BENCHMARK=1) runs every phase once instead; --extended adds the
# extended materials (and their ratios). --mesh FILE (repeatable) adds
# your own building and --extended with it; headless, it also renders a contact sheet of the
# building with every room form (scripts/picture.sh building) and measures the set "building".
# --rooms DIR shows your own room set and --extended with it; headless, it also renders a
# contact sheet of the set (scripts/picture.sh rooms) and measures the set "rooms".
#
#   bash scripts/run.sh [--full] [--extended] [--mesh FILE ...] [--rooms DIR] [--minutes M]
set -euo pipefail
cd "$(dirname "$0")/.."

FULL_BENCHMARK="${VANTOREL_FULL_BENCHMARK:-}"
# What the program is given; it adds the extended forms for a building or rooms of your own.
program_options=()
buildings=()
room_sets=()
# The main job's time limit: twice the 3 minutes it aims at, for a busy machine.
minutes=6
while [ $# -gt 0 ]; do
  case "$1" in
    --full) FULL_BENCHMARK=1 ;;
    --extended) program_options+=(--extended) ;;
    --mesh)
      [ $# -ge 2 ] || { echo "run.sh: --mesh needs a file" >&2; exit 2; }
      buildings+=("$(realpath -m -- "$2")")
      program_options+=(--mesh "${buildings[-1]}")
      shift ;;
    --minutes)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "run.sh: --minutes needs a number of minutes" >&2; exit 2; }
      minutes="$2"
      shift ;;
    --rooms)
      [ $# -ge 2 ] || { echo "run.sh: --rooms needs a folder" >&2; exit 2; }
      room_sets+=("$(realpath -m -- "$2")")
      program_options+=(--rooms "${room_sets[-1]}")
      shift ;;
    *) echo "usage: bash scripts/run.sh [--full] [--extended] [--mesh FILE ...] [--rooms DIR] [--minutes M]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
bash scripts/build.sh
source scripts/xvfb.sh
cd build/run

run_on_display() {
  exec ./VantorelDemo "${program_options[@]}"
}

# benchmark PHASES ROUNDS: the benchmark script; it says how many phases and minutes as it starts.
benchmark() {
  echo "Running the benchmark: the $1 phases, $2 round(s) (VANTOREL_SKIP_BENCHMARK=1 skips it)"
  (cd ../.. && bash scripts/benchmark.sh --phases "$1" --rounds "$2" "${program_options[@]}")
}

# A precision run of at most a few minutes; its last lines are the answer, or what it has
# and what answering would take.
precision_benchmark() {
  echo "Running the benchmark: the ratios of the $1 phases in paired blocks, at most $2 minutes" \
    "(VANTOREL_SKIP_BENCHMARK=1 skips it)"
  (cd ../.. && bash scripts/benchmark.sh --phases "$1" "${program_options[@]}" --precision 5 --max-minutes "$2")
}

run_headless() {
  start_xvfb
  echo "No display: running on virtual display $DISPLAY"
  # The demo as a user sees it: dialog accepted, a few seconds, Print Screen, Escape.
  "$PYTHON" "$ROOT/tools/driver/demo_screenshot.py" "$PWD" "${program_options[@]}" || return 1

  # Without a display the benchmark is the main job: the README's ratios in paired
  # blocks, or with --full every phase once as F5 runs them.
  if [ -n "${VANTOREL_SKIP_BENCHMARK:-}" ]; then
    return 0
  fi
  # The user's buildings, every form: a contact sheet each.
  local building
  for building in "${buildings[@]}"; do
    (cd ../.. && bash scripts/picture.sh building "$building") || echo "No contact sheet of $building" >&2
  done
  # The user's room set, every form that shows it, on the first building given.
  local room_set
  for room_set in "${room_sets[@]}"; do
    (cd ../.. && bash scripts/picture.sh rooms "$room_set" ${buildings[0]:+"${buildings[0]}"}) || echo "No contact sheet of $room_set" >&2
  done
  local ratios=headline
  [ ${#program_options[@]} -eq 0 ] || ratios=headline,extended
  [ ${#buildings[@]} -eq 0 ] || ratios=$ratios,building
  [ ${#room_sets[@]} -eq 0 ] || ratios=$ratios,rooms
  if [ -n "$FULL_BENCHMARK" ]; then
    benchmark all 1
  else
    precision_benchmark "$ratios" "$minutes"
  fi
}

if display_works; then
  run_on_display
else
  run_headless
fi
