# Sourced by the scripts: messages, option checks, one exit cleanup that every part adds
# to, the program driver, and the program's own tables.
[ -z "${SCRIPT_SUPPORT_LOADED:-}" ] || return 0
SCRIPT_SUPPORT_LOADED=1

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SCRIPT_NAME="$(basename "$0" .sh)"
# Debian's interpreter, which has python3-numpy, python3-scipy and python3-matplotlib.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3

say() { printf '%s\n' "$*" >&2; }
fail() { say "$SCRIPT_NAME: $*"; exit 1; }

# on_exit COMMAND: runs COMMAND when the script ends, however it ends; commands added
# later run first. Everything that needs undoing adds itself here instead of owning the trap.
EXIT_COMMANDS=()
run_exit_commands() {
    local index
    for ((index = ${#EXIT_COMMANDS[@]} - 1; index >= 0; index--)); do
        eval "${EXIT_COMMANDS[index]}" || true
    done
    EXIT_COMMANDS=()
}
on_exit() {
    EXIT_COMMANDS+=("$1")
    trap run_exit_commands EXIT
    trap 'exit 130' INT TERM
}

# Option checks, for: --name) need_value "$1" $#; value="$2"; shift 2 ;;
need_value() { [ "$2" -ge 2 ] || fail "$1 needs a value"; }
whole_number() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || fail "$1 takes a whole number from 1, not '$2'"; }
positive_number() { [[ "$2" =~ ^[0-9]*\.?[0-9]+$ ]] && [[ ! "$2" =~ ^0*\.?0*$ ]] || fail "$1 takes a number above 0, not '$2'"; }
# The script's opening comment, as its help.
show_usage() { sed -n '2,/^[^#]/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; }

format_time() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# The program driver shared with the end-to-end tests: windows, dialog, keys, stopping.
driver() { "$PYTHON" "$ROOT/tools/driver/vantorel_driver.py" "$@"; }

# phase_listing PROGRAM [LIST] [--extended]: the program's phase table (CSV), of LIST's phases.
phase_listing() {
    local program="$1"
    shift
    "$program" --list-phases "$@"
}
# listing_seconds CSV: the seconds of the phases in a phase listing.
listing_seconds() {
    "$PYTHON" -c 'import csv, sys; print(round(sum(float(r["seconds"]) for r in csv.DictReader(sys.stdin))))' <<<"$1"
}

# labelled_tile_sheet TITLE TILES_DIRECTORY OUTPUT_PNG [ACROSS]: the tiles NN_name.png in
# their order, ACROSS (default three) a row, each labelled with its name, light on dark as
# every sheet is.
labelled_tile_sheet() {
    local title="$1" tiles="$2" output="$3" across="${4:-3}" tile name
    local arguments=()
    for tile in "$tiles"/[0-9][0-9]_*.png; do
        name="$(basename "$tile" .png)"
        arguments+=(-label "${name#*_}" "$tile")
    done
    montage -background '#202226' -fill '#e8e8e8' -font DejaVu-Sans -pointsize 14 -title "$title" \
        "${arguments[@]}" -tile "${across}x" -geometry 400x300+6+6 "$output"
}
