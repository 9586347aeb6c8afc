#!/usr/bin/env bash
# The real window against the headless runner. Both play the same script with the same seed:
# the headless runner by itself; the window through real X input events (xdotool) for the
# taps and the back key, and through its stdin for the script's other lines. The window runs
# in its frames mode, where time is simulated: every press, release and back key advances
# exactly one frame and every "wait" its frames, as in the headless runner, so both runs see
# each touch at the same frame. Each shot of the real window, read from the X server, must
# match the headless frame of the same moment; a shot named card-* must show the desktop
# host's advertisement card instead; the two event logs must be the same.
# REACH is the scene the script must get to. With SIZE the window is resized to it before the
# script starts (the design space stretched to it), and the headless runner draws that size.
#   window_matches_headless.sh DESKTOP HEADLESS COMPARE SCRIPT WORK REACH [SIZE e.g. 640x480]
set -euo pipefail
desktop=$1
headless=$2
compare=$3
script=$4
work=$5
reach=$6
size=${7:-}
here=$(cd "$(dirname "$0")" && pwd)
seed=7

rm -rf "$work"
mkdir -p "$work/headless" "$work/window" "$work/data" "$work/pictures"
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
# shellcheck source=window_driver.sh
source "$here/window_driver.sh"
start_xvfb

screen=()
[ -n "$size" ] && screen=(--screen "$size")
"$headless" --headless --script "$script" --seed $seed --shots "$work/headless" \
  --log "$work/headless.log" "${screen[@]}" 2>"$work/headless.err"

export SDL_AUDIODRIVER=dummy ACRE_NO_MODAL=1 XDG_DATA_HOME="$work/data"
export XDG_PICTURES_DIR="$work/pictures"
start_window "$desktop" "$work/desktop.log" --seed $seed
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "the window opened at ${width}x${height}"
if [ -n "$size" ]; then
  xdotool windowsize --sync "$wid" "${size%x*}" "${size#*x}"
  expect resized
  width=$(field width)
  height=$(field height)
  [ "${width}x${height}" = "$size" ] || fail "the window was resized to ${width}x${height}"
fi

shots=0
while IFS= read -r raw || [ -n "$raw" ]; do
  line=${raw%%#*}
  read -r -a w <<<"$line" || true
  [ ${#w[@]} -eq 0 ] && continue
  case ${w[0]} in
    tap) tap "${w[1]}" "${w[2]}" ;;
    down) press "${w[1]}" "${w[2]}" ;;
    move) move "${w[1]}" "${w[2]}" ;;
    up) release "${w[1]}" "${w[2]}" ;;
    key) back ;;
    shot)
      send "$line"
      name=${w[1]}
      screenshot "$work/window/$name.png"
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
      first=${first:-$name}
      last=$name
      ;;
    *) send "$line" ;;
  esac
done <"$script"
[ $shots -gt 1 ] || fail "the script took fewer than two shots"

# A check that can fail: the first and the last moment of the road do not pass for each other.
"$compare" differ "$work/window/$last.png" "$work/headless/$first.png" ||
  fail "shot $last passes for shot $first"

# The end of the commands ends the game.
stop_window

# The same events at the same moments: the window's log ends with the quit of its closing.
grep -v '"ev":"quit"' "$work/desktop.log" >"$work/desktop-play.log"
diff "$work/headless.log" "$work/desktop-play.log" || fail "the event logs differ"
grep -q "\"name\":\"$reach\"" "$work/desktop.log" || fail "the window never reached $reach"
echo "PASS: $shots shots of the real window match, the event logs are the same"
