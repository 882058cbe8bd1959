# Sourced by the scripts that drive the program's windows on an X display: finding a
# window, accepting the configuration dialog, holding a key.

# OgreBites' X11 configuration dialog is 500 x 380; its Accept button sits here.
DIALOG_TITLE="Rendering Settings"
DIALOG_ACCEPT_X=447
DIALOG_ACCEPT_Y=353
WINDOW_TITLE="Vantorel Demo"

# Shown top-level window titled exactly $1 (xwininfo also sees UTF-8-only titles).
find_window() {
    local window
    for window in $(xwininfo -root -children | grep -F "\"$1\":" | awk '{print $1}'); do
        if xwininfo -id "$window" | grep -q "IsViewable"; then
            echo "$window"
            return 0
        fi
    done
    return 1
}

# wait_for_window TITLE SECONDS PID: prints the window once it shows; fails when the
# program (PID) ends first or the time runs out.
wait_for_window() {
    local title="$1" seconds="$2" pid="$3" tries=0
    until find_window "$title"; do
        tries=$((tries + 1))
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the program exited before a window '$title' appeared" >&2
            return 1
        fi
        if [ "$tries" -gt $((seconds * 10)) ]; then
            echo "no window '$title' after $seconds s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# accept_dialog PID: waits for the configuration dialog and clicks Accept.
accept_dialog() {
    local dialog
    dialog="$(wait_for_window "$DIALOG_TITLE" 60 "$1")" || return 1
    # A busy machine may show the dialog before it listens: click until it goes.
    while sleep 0.5 && find_window "$DIALOG_TITLE" >/dev/null; do
        xdotool mousemove --sync --window "$dialog" "$DIALOG_ACCEPT_X" "$DIALOG_ACCEPT_Y" click 1 2>/dev/null || true
        sleep 1
    done
}

# Polled keys are read once a frame: hold the key for a few frames.
press_key() {
    xdotool windowfocus --sync "$1"
    xdotool keydown "$2"
    sleep 0.3
    xdotool keyup "$2"
}
