# Sourced by the scripts: messages, option checks and one exit cleanup that every part
# adds to. What drives the program is Python (tools/driver), and so is every picture.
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
