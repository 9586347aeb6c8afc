# Sourced by the desktop tests: starts the real window in its frames mode and drives it. Script
# lines go to its stdin; taps, presses and the back key are real X input events (xdotool). The
# window answers each line and each input event once its frame is on the screen.
#   start_window DESKTOP LOG [ARGS...]   starts it; sets wid, width, height, left, top
#   send LINE                            a script line (wait, shot, ...), answered "ok"
#   tap X Y / press X Y / move X Y / release X Y / back     real input, in design coordinates
#   screenshot FILE                      the window as the X server shows it
#   stop_window                          ends its input and waits; fails unless it exits 0

fail() {
  echo "FAIL: $*" >&2
  [ -n "${desk_pid:-}" ] && kill "$desk_pid" 2>/dev/null
  exit 1
}

start_window() {
  local desktop=$1 log=$2
  shift 2
  coproc DESK { exec "$desktop" --frames --log "$log" "$@" 2>"$log.stderr"; }
  desk_pid=$DESK_PID
  # Copies of the pipes that outlive the coprocess's variables; the originals are closed so that
  # closing the copy ends the window's input.
  exec {from}<&"${DESK[0]}" {to}>&"${DESK[1]}"
  eval "exec ${DESK[0]}<&- ${DESK[1]}>&-"
  expect ready
  wid=$(field window)
  width=$(field width)
  height=$(field height)
  [ -n "$wid" ] && [ "$wid" != 0 ] || fail "the window has no X11 id: $reply"
  local geometry
  geometry=$(xwininfo -id "$wid")
  left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
  top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
  grep -q '"Acreland"' <<<"$geometry" || fail "the window is not titled Acreland"
  echo "window $wid: ${width}x${height} at $left,$top"
}

# Reads the window's answers until one starts with $1. The bound on each read only keeps a
# broken build from hanging; it asserts nothing about speed.
expect() {
  local line
  while IFS= read -r -t 300 -u "$from" line; do
    case "$line" in
      "$1"*)
        reply=$line
        return 0
        ;;
      error*) fail "the window refused a line: $line" ;;
    esac
  done
  fail "no answer '$1' from the window"
}

field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$reply"; }

send() {
  echo "$1" >&"$to"
  expect ok
}

# A design point (origin bottom-left, 1024 x 768) as window pixels (origin top-left).
point() {
  local px py
  read -r px py < <(awk -v x="$1" -v y="$2" -v w="$width" -v h="$height" \
    'BEGIN { printf "%d %d\n", x * w / 1024 + 0.5, (768 - y) * h / 768 + 0.5 }')
  xdotool mousemove --sync --window "$wid" "$px" "$py"
}

tap() {
  point "$1" "$2"
  xdotool click 1
  expect "input began"
  expect "input ended"
}
press() {
  point "$1" "$2"
  xdotool mousedown 1
  expect "input began"
}
move() {
  point "$1" "$2"
  expect "input moved"
}
release() {
  point "$1" "$2"
  xdotool mouseup 1
  expect "input ended"
}
back() {
  xdotool key Escape
  expect "input key"
}

screenshot() {
  import -window root -crop "${width}x${height}+${left}+${top}" +repage "png24:$1"
}

stop_window() {
  exec {to}>&-
  local status=0
  wait "$desk_pid" || status=$?
  desk_pid=
  [ $status -eq 0 ] || fail "the window exited with $status"
}
