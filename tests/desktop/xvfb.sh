# Sourced by the desktop tests: starts a private Xvfb on a free display number and stops it
# when the test's shell exits.
#   start_xvfb      sets DISPLAY (and XVFB_PID); fails when no display can be started
#
# Xvfb picks the number itself (-displayfd: the first one free, claimed with its lock file) and
# writes it out, so tests running side by side never share a display.

start_xvfb() {
  local numberfile tries number
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true' EXIT
  for tries in $(seq 100); do
    number=$(tr -dc '0-9' <"$numberfile")
    if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
      rm -f "$numberfile"
      export DISPLAY=":$number"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numberfile"
  echo "could not start Xvfb" >&2
  return 1
}
