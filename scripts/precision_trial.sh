#!/usr/bin/env bash
# Measures what a precision run promises, one run after another on this machine, and
# writes the figures to TRIAL_DIR/precision_trial.txt:
#   quiet-1..8       --phases headline --precision 5, eight times: do their intervals hold
#                    the value pooled over all eight, how far do runs differ, how long
#   loaded-1..4      the same beside a busy loop on one core, on and off every 20 s, which
#                    this script starts and ends itself: against their own pooled value,
#                    and how much the load moves each ratio
#   quiet-extended   --extended --phases headline,extended --precision 5
#   rounds           --phases headline --rounds R, for the spread of a round against a pair
#   start-up         only when asked for (--only): where a program run's start goes, part by
#                    part, and what its first pairs carry (tools/driver/start_cost.py)
# "Quiet" means only that this script adds no load: run it when nothing else runs.
#
#   bash scripts/precision_trial.sh [--max-minutes M] [--rounds R] [--only NAME...] [TRIAL_DIR]
#
# Defaults: M 15 (above the goals of 6 and 10 minutes, so a run that misses them says by
# how much), R 5, every run but rounds (--only rounds), TRIAL_DIR build/precision-trial. The machine's load
# (uptime) is noted at the end of every run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
REPORT="$ROOT/tools/benchmark/benchmark_report.py"

max_minutes=15
rounds=5
only=()
trial=""
while [ $# -gt 0 ]; do
    case "$1" in
        --max-minutes) need_value "$1" $#; positive_number "$1" "$2"; max_minutes="$2"; shift 2 ;;
        --rounds) need_value "$1" $#; whole_number "$1" "$2"; rounds="$2"; shift 2 ;;
        --only) need_value "$1" $#; only+=("$2"); shift 2 ;;
        -h|--help) show_usage; exit 0 ;;
        -*) fail "unknown option $1" ;;
        *) trial="$1"; shift ;;
    esac
done
TRIAL_DIR="$(mkdir -p "${trial:-$ROOT/build/precision-trial}" && cd "${trial:-$ROOT/build/precision-trial}" && pwd)"
LOADS="$TRIAL_DIR/loads.txt"

wanted() { [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" $1 "* ]]; }

busy_pid=""
# A busy loop on the second core, 20 s on and 20 s off, until it is ended.
start_busy_loop() {
    taskset -c 1 bash -c 'while :; do end=$((SECONDS + 20)); while [ $SECONDS -lt $end ]; do :; done; sleep 20; done' &
    busy_pid=$!
}
stop_busy_loop() { [ -z "$busy_pid" ] || kill "$busy_pid" 2>/dev/null || true; busy_pid=""; }
on_exit stop_busy_loop

# run NAME BENCHMARK_ARGUMENTS...
run() {
    local name="$1"
    shift
    wanted "$name" || return 0
    say "precision_trial: $name ($(uptime))"
    rm -rf "${TRIAL_DIR:?}/$name"
    bash "$ROOT/scripts/benchmark.sh" "$@" "$TRIAL_DIR/$name" >"$TRIAL_DIR/$name.log" 2>&1 ||
        say "precision_trial: $name failed, see $TRIAL_DIR/$name.log"
    sed -i "/^$name: /d" "$LOADS" 2>/dev/null || true
    echo "$name: $(uptime)" >>"$LOADS"
}

touch "$LOADS"
for index in 1 2 3 4 5 6 7 8; do
    run "quiet-$index" --phases headline --precision 5 --max-minutes "$max_minutes"
done
for index in 1 2 3 4; do
    if wanted "loaded-$index"; then
        start_busy_loop
        run "loaded-$index" --phases headline --precision 5 --max-minutes "$max_minutes"
        stop_busy_loop
    fi
done
run quiet-extended --extended --phases headline,extended --precision 5 --max-minutes "$max_minutes"
[ ${#only[@]} -eq 0 ] || run rounds --phases headline --rounds "$rounds"
# Asked for by name only: where a program run's start goes, and what its first pairs carry.
if [ ${#only[@]} -gt 0 ] && wanted start-up; then
    display_works || start_xvfb
    "$PYTHON" "$ROOT/tools/driver/start_cost.py" "$TRIAL_DIR/start-up" "$ROOT/build/run"
fi
"$PYTHON" "$REPORT" trial-summary "$TRIAL_DIR"
say "precision_trial: $TRIAL_DIR/precision_trial.txt"
