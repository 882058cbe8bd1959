#!/usr/bin/env bash
# Runs the full benchmark (F5, 121 phases of 6 s, about 13 minutes) on the built program
# and turns its results into results.csv, benchmark.png and summary.txt.
#
#   bash scripts/benchmark.sh [OUTPUT_DIR]      (default: build/benchmark-results)
#
# With no usable $DISPLAY it starts its own Xvfb. BUILD_DIR picks another build
# (default: build, made by scripts/build.sh when the program is missing).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUN_DIR="$BUILD_DIR/run"
OUTPUT_DIR="$(mkdir -p "${1:-$BUILD_DIR/benchmark-results}" && cd "${1:-$BUILD_DIR/benchmark-results}" && pwd)"
WORK_DIR="$OUTPUT_DIR/run"

PHASES=121
PHASE_SECONDS=6
TOTAL_SECONDS=$((PHASES * PHASE_SECONDS))
# OgreBites' X11 configuration dialog: its Accept button, relative to the dialog.
DIALOG_TITLE="Rendering Settings"
DIALOG_ACCEPT_X=447
DIALOG_ACCEPT_Y=353
WINDOW_TITLE="Vantorel Demo"
# Debian's interpreter, which has python3-matplotlib.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

program_pid=""
last_reported_minute=-1

say() { printf '%s\n' "$*" >&2; }
fail() { say "benchmark: $*"; exit 1; }

cleanup() {
    # A program still running is told to stop, so whatever it measured is logged.
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill -TERM "$program_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
        kill -KILL "$program_pid" 2>/dev/null || true
    fi
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

display_works() {
    [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

wait_for_window() {
    local title="$1" timeout="$2" found=""
    for _ in $(seq $((timeout * 4))); do
        found="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)"
        if [ -n "$found" ]; then
            printf '%s\n' "$found"
            return 0
        fi
        kill -0 "$program_pid" 2>/dev/null || fail "the program exited before a window '$title' appeared"
        sleep 0.25
    done
    fail "no window '$title' after $timeout s"
}

# Held long enough for input polled once a frame to see it.
press_key() {
    xdotool windowfocus --sync "$1"
    xdotool keydown "$2"
    sleep 0.3
    xdotool keyup "$2"
}

format_time() {
    printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

show_progress() {
    local elapsed="$1" phase=$(($1 / PHASE_SECONDS + 1))
    [ "$phase" -le "$PHASES" ] || phase=$PHASES
    local remaining=$((TOTAL_SECONDS - elapsed))
    [ "$remaining" -ge 0 ] || remaining=0
    if [ -t 1 ]; then
        local width=40 filled=$((elapsed * 40 / TOTAL_SECONDS))
        [ "$filled" -le "$width" ] || filled=$width
        local bar
        bar="$(printf '%*s' "$filled" '' | tr ' ' '#')$(printf '%*s' $((width - filled)) '' | tr ' ' '-')"
        printf '\r[%s] phase %3d of %d  elapsed %s  remaining %s ' "$bar" "$phase" "$PHASES" \
            "$(format_time "$elapsed")" "$(format_time "$remaining")"
    elif [ $((elapsed / 60)) -ne "$last_reported_minute" ]; then
        # Not a terminal (a log file): one line a minute.
        last_reported_minute=$((elapsed / 60))
        printf 'phase %d of %d, elapsed %s, remaining %s\n' "$phase" "$PHASES" \
            "$(format_time "$elapsed")" "$(format_time "$remaining")"
    fi
}

if [ ! -x "$RUN_DIR/VantorelDemo" ]; then
    [ -f "$ROOT/scripts/build.sh" ] || fail "no program at $RUN_DIR/VantorelDemo and no scripts/build.sh"
    bash "$ROOT/scripts/build.sh"
fi
[ -x "$RUN_DIR/VantorelDemo" ] || fail "no program at $RUN_DIR/VantorelDemo"

# A working directory of its own: a fresh Application.log, the run directory's media.
rm -rf "$WORK_DIR"
mkdir -p "$WORK_DIR"
cp "$RUN_DIR/plugins.cfg" "$RUN_DIR/resources.cfg" "$RUN_DIR/ogre.cfg" "$WORK_DIR/"
ln -s "$RUN_DIR/media" "$WORK_DIR/media"
ln -s "$RUN_DIR/generated" "$WORK_DIR/generated"
LOG="$WORK_DIR/Application.log"

if ! display_works; then
    source "$ROOT/scripts/xvfb.sh"
    start_xvfb
    trap cleanup EXIT # start_xvfb sets its own; ours stops the server too
fi
say "benchmark: program on display $DISPLAY, results into $OUTPUT_DIR"

(cd "$WORK_DIR" && exec "$RUN_DIR/VantorelDemo" >"$WORK_DIR/stdout.txt" 2>"$WORK_DIR/stderr.txt" </dev/null) &
program_pid=$!

dialog="$(wait_for_window "$DIALOG_TITLE" 60)"
sleep 0.5 # the dialog draws its buttons after it is mapped
xdotool mousemove --sync --window "$dialog" "$DIALOG_ACCEPT_X" "$DIALOG_ACCEPT_Y"
xdotool click 1
window="$(wait_for_window "$WINDOW_TITLE" 60)"
sleep 3 # shaders compile and the first frames settle

press_key "$window" F5
started=$(date +%s)
deadline=$((started + TOTAL_SECONDS + 120))
while ! grep -q "Finished benchmarking!" "$LOG" 2>/dev/null; do
    kill -0 "$program_pid" 2>/dev/null || { [ -t 1 ] && echo; fail "the program exited during the benchmark"; }
    now=$(date +%s)
    [ "$now" -lt "$deadline" ] || { [ -t 1 ] && echo; fail "no 'Finished benchmarking!' after $((now - started)) s"; }
    show_progress $((now - started))
    sleep 1
done
[ -t 1 ] && echo
say "benchmark: finished after $(format_time $(($(date +%s) - started)))"

press_key "$window" Escape
for _ in $(seq 150); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
wait "$program_pid" || fail "the program exited with status $?"
program_pid=""

cp "$LOG" "$OUTPUT_DIR/Application.log"
"$PYTHON" "$ROOT/tools/benchmark/benchmark_report.py" "$OUTPUT_DIR/Application.log" "$OUTPUT_DIR"
say "benchmark: $OUTPUT_DIR/results.csv, $OUTPUT_DIR/benchmark.png, $OUTPUT_DIR/summary.txt"
