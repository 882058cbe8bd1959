# Sourced by the scripts that run the program on an X display: its working directory,
# finding its windows, accepting the configuration dialog, holding a key, stopping it.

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

# prepare_work_dir RUN_DIR WORK_DIR OGRE_CFG: a fresh working directory for one run, with
# the run directory's plugin and resource lists, its media linked, and the given ogre.cfg.
prepare_work_dir() {
    rm -rf "$2"
    mkdir -p "$2"
    cp "$1/plugins.cfg" "$1/resources.cfg" "$2/"
    cp "$3" "$2/ogre.cfg"
    ln -s "$1/media" "$2/media"
    ln -s "$1/generated" "$2/generated"
}

# stop_program PID: asks a program still running to stop (a running benchmark then logs
# what it measured), and kills it after 10 s.
stop_program() {
    kill -0 "$1" 2>/dev/null || return 0
    kill -TERM "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done
    kill -KILL "$1" 2>/dev/null || true
}

# Polled keys are read once a frame: hold the key for a few frames.
press_key() {
    xdotool windowfocus --sync "$1"
    xdotool keydown "$2"
    sleep 0.3
    xdotool keyup "$2"
}
