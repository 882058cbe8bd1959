# Sourced by the scripts that need a display: start_xvfb starts a virtual X server on the first
# free display number, exports DISPLAY and stops the server when the script exits.
source "$(dirname "${BASH_SOURCE[0]}")/script_support.sh"

start_xvfb() {
  local display=99
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  # -noreset: by default the server resets when its last client leaves, and refuses
  # the connections of a program that starts in that moment.
  Xvfb ":${display}" -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  on_exit 'kill "$XVFB_PID" 2>/dev/null'
  export DISPLAY=":${display}"
  local tries=0
  until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start on $DISPLAY" >&2
      return 1
    fi
    sleep 0.1
  done
}

# True when $DISPLAY names a display that answers.
display_works() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

# Runs a command on the reachable display, or on a virtual one started for it alone.
on_a_display() {
  if display_works; then
    "$@"
  else
    xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
  fi
}
