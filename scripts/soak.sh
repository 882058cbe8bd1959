#!/usr/bin/env bash
# Soak: two complete F5 benchmark runs back to back in one process (about 25 minutes),
# with the program's resident memory sampled every 10 s. Not part of the tests.
#
#   bash scripts/soak.sh [OUTPUT_DIR]      (default: build/soak-results)
#
# Writes rss.csv (seconds since start, RSS in kB, event) and prints the RSS at the
# start of each run and at the end (SOAK_RUNS=3 for three runs). With no usable
# $DISPLAY it starts its own Xvfb.
# BUILD_DIR picks another build (default: build).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUN_DIR="$BUILD_DIR/run"
OUTPUT_DIR="$(mkdir -p "${1:-$BUILD_DIR/soak-results}" && cd "${1:-$BUILD_DIR/soak-results}" && pwd)"
WORK_DIR="$OUTPUT_DIR/run"
RUNS="${SOAK_RUNS:-2}"
SAMPLE_SECONDS=10

program_pid=""
started=$(date +%s)

stop_running_program() { [ -z "$program_pid" ] || driver stop "$program_pid"; }
on_exit stop_running_program

rss_kb() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status"
}

# One line of rss.csv; the event names a start or an end, or is empty for a sample.
sample() {
    local rss
    rss="$(rss_kb)"
    printf '%d,%d,%s\n' $(($(date +%s) - started)) "$rss" "$1" >>"$OUTPUT_DIR/rss.csv"
    [ -z "$1" ] || say "soak: $1: RSS $((rss / 1024)) MB ($rss kB)"
}

finished_runs() {
    if [ -f "$WORK_DIR/Application.log" ]; then
        grep -c "Finished benchmarking!" "$WORK_DIR/Application.log" || true
    else
        echo 0
    fi
}

[ -x "$RUN_DIR/VantorelDemo" ] || fail "no program at $RUN_DIR/VantorelDemo (build first: bash scripts/build.sh)"
# One run is every phase of the program's table; a busy machine gets two extra minutes per run.
RUN_TIMEOUT=$(($(listing_seconds "$(phase_listing "$RUN_DIR/VantorelDemo")") + 120))
driver work-dir "$RUN_DIR" "$WORK_DIR" "$RUN_DIR/ogre.cfg"
echo "seconds,rss_kb,event" >"$OUTPUT_DIR/rss.csv"

if ! display_works; then
    start_xvfb
fi
say "soak: program on display $DISPLAY, samples into $OUTPUT_DIR/rss.csv"

(cd "$WORK_DIR" && exec "$RUN_DIR/VantorelDemo" >"$WORK_DIR/stdout.txt" 2>"$WORK_DIR/stderr.txt" </dev/null) &
program_pid=$!

driver accept-dialog "$program_pid" || fail "no configuration dialog to accept"
window="$(driver wait-program-window "$program_pid")" || fail "no program window"
sleep 3 # shaders compile and the first frames settle

for run in $(seq "$RUNS"); do
    sample "start of run $run"
    driver press-key "$window" F5
    run_started=$(date +%s)
    next_sample=$((run_started + SAMPLE_SECONDS))
    until [ "$(finished_runs)" -ge "$run" ]; do
        kill -0 "$program_pid" 2>/dev/null || fail "the program exited during run $run"
        [ $(($(date +%s) - run_started)) -lt "$RUN_TIMEOUT" ] || fail "run $run did not finish in $RUN_TIMEOUT s"
        if [ "$(date +%s)" -ge "$next_sample" ]; then
            sample ""
            next_sample=$((next_sample + SAMPLE_SECONDS))
        fi
        sleep 1
    done
    sleep 2 # the finished run is destroyed in the frame after its last phase
done
sample "end"

driver press-key "$window" Escape
for _ in $(seq 150); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
wait "$program_pid" || fail "the program exited with status $?"
program_pid=""
say "soak: done; $OUTPUT_DIR/rss.csv"
