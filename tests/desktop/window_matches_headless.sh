#!/usr/bin/env bash
# The real window against the headless runner. Both play the same script with the same seed:
# the headless runner by itself; the window through real X input events (xdotool) for the
# taps and the back key, and through its stdin for the script's other lines. The window runs
# in its frames mode, where time is simulated: every press, release and back key advances
# exactly one frame and every "wait" its frames, as in the headless runner, so both runs see
# each touch at the same frame. Each shot of the real window, read from the X server, must
# match the headless frame of the same moment; a shot named card-* must show the desktop
# host's advertisement card instead; the two event logs must be the same.
#   window_matches_headless.sh DESKTOP HEADLESS COMPARE SCRIPT WORK
set -euo pipefail
desktop=$1
headless=$2
compare=$3
script=$4
work=$5
here=$(cd "$(dirname "$0")" && pwd)
seed=7

rm -rf "$work"
mkdir -p "$work/headless" "$work/window" "$work/data" "$work/pictures"
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
start_xvfb

"$headless" --headless --script "$script" --seed $seed --shots "$work/headless" \
  --log "$work/headless.log" 2>"$work/headless.err"

export SDL_AUDIODRIVER=dummy ACRE_NO_MODAL=1 XDG_DATA_HOME="$work/data"
export XDG_PICTURES_DIR="$work/pictures"
coproc DESK { exec "$desktop" --frames --seed $seed --log "$work/desktop.log" 2>"$work/desktop.err"; }
desk_pid=$DESK_PID
# Copies of the pipes that outlive the coprocess's variables; the originals are closed so that
# closing the copy ends the window's input.
exec {from}<&"${DESK[0]}" {to}>&"${DESK[1]}"
eval "exec ${DESK[0]}<&- ${DESK[1]}>&-"

fail() {
  echo "FAIL: $*" >&2
  kill "$desk_pid" 2>/dev/null || true
  exit 1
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

expect ready
wid=$(field window)
width=$(field width)
height=$(field height)
[ -n "$wid" ] && [ "$wid" != 0 ] || fail "the window has no X11 id: $reply"
geometry=$(xwininfo -id "$wid")
left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
echo "window $wid: ${width}x${height} at $left,$top"
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "the window is ${width}x${height}"
grep -q '"Acreland"' <<<"$geometry" || fail "the window is not titled Acreland"

# A design point (origin bottom-left, 1024 x 768) in window pixels (origin top-left).
to_window() {
  read -r px py < <(awk -v x="$1" -v y="$2" -v w="$width" -v h="$height" \
    'BEGIN { printf "%d %d\n", x * w / 1024 + 0.5, (768 - y) * h / 768 + 0.5 }')
}
point() {
  to_window "$1" "$2"
  xdotool mousemove --sync --window "$wid" "$px" "$py"
}

shots=0
while IFS= read -r raw || [ -n "$raw" ]; do
  line=${raw%%#*}
  read -r -a w <<<"$line" || true
  [ ${#w[@]} -eq 0 ] && continue
  case ${w[0]} in
    tap)
      point "${w[1]}" "${w[2]}"
      xdotool click 1
      expect "input began"
      expect "input ended"
      ;;
    down)
      point "${w[1]}" "${w[2]}"
      xdotool mousedown 1
      expect "input began"
      ;;
    move)
      point "${w[1]}" "${w[2]}"
      expect "input moved"
      ;;
    up)
      point "${w[1]}" "${w[2]}"
      xdotool mouseup 1
      expect "input ended"
      ;;
    key)
      xdotool key Escape
      expect "input key"
      ;;
    shot)
      echo "$line" >&"$to"
      expect ok
      name=${w[1]}
      import -window root -crop "${width}x${height}+${left}+${top}" +repage \
        "png24:$work/window/$name.png"
      case $name in
        card-*)
          # The poster of the advertisement card, where the game's frame has other colours.
          "$compare" pixel "$work/window/$name.png" 250 468 250 208 84 ||
            fail "shot $name: the advertisement card is not on the screen"
          "$compare" differ "$work/window/$name.png" "$work/headless/$name.png" ||
            fail "shot $name: the card is missing from the window"
          ;;
        *)
          "$compare" same "$work/window/$name.png" "$work/headless/$name.png" ||
            fail "shot $name: the window does not match the headless frame"
          ;;
      esac
      shots=$((shots + 1))
      ;;
    *)
      echo "$line" >&"$to"
      expect ok
      ;;
  esac
done <"$script"
[ $shots -gt 0 ] || fail "the script took no shot"

# A check that can fail: two moments of the road do not pass for each other.
"$compare" differ "$work/window/levels.png" "$work/headless/title.png" ||
  fail "the level map passes for the title screen"

# The end of the commands ends the game.
exec {to}>&-
status=0
wait "$desk_pid" || status=$?
[ $status -eq 0 ] || fail "the window exited with $status"

# The same events at the same moments: the window's log ends with the quit of its closing.
grep -v '"ev":"quit"' "$work/desktop.log" >"$work/desktop-play.log"
diff "$work/headless.log" "$work/desktop-play.log" || fail "the event logs differ"
grep -q '"name":"HorseView"' "$work/desktop.log" || fail "the window never reached the level"
echo "PASS: $shots shots of the real window match, the event logs are the same"
