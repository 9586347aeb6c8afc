#!/usr/bin/env bash
# The rewarded video in the real window: a tap on a locked level brings up the desktop host's
# video card; played to its end it writes "AllowApplovin" and the level opens; closed early
# with the back key it writes nothing, and the back key does not reach the level map under it.
#   rewarded_video.sh DESKTOP COMPARE WORK
set -euo pipefail
desktop=$1
compare=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
# shellcheck source=window_driver.sh
source "$here/window_driver.sh"
rm -rf "$work"
mkdir -p "$work"
start_xvfb
export SDL_AUDIODRIVER=dummy ACRE_NO_MODAL=1

flag_set='"ev":"store","op":"set","key":"AllowApplovin","value":true'
for ending in watched closed; do
  run="$work/$ending"
  mkdir -p "$run"
  export XDG_DATA_HOME="$run/data" XDG_PICTURES_DIR="$run/pictures"
  start_window "$desktop" "$run/game.log" --seed 3
  send "wait 6.5"
  tap 521 515   # Play
  send "wait 11"
  tap 937 400   # level 3, locked: its video is asked for
  send "wait 1"
  screenshot "$run/card.png"
  # The video's screen, where the level map has other colours.
  "$compare" pixel "$run/card.png" 300 468 118 78 196 || fail "$ending: no video card"
  if [ $ending = watched ]; then
    send "wait 5"
  else
    back
    send "wait 6"
  fi
  screenshot "$run/after.png"
  if "$compare" pixel "$run/after.png" 300 468 118 78 196; then
    fail "$ending: the video card is still up"
  fi
  stop_window

  if [ $ending = watched ]; then
    grep -q "$flag_set" "$run/game.log" || fail "the watched video wrote no flag"
    # The level map takes the flag, opens the level and clears it.
    grep -q '"ev":"store","op":"set","key":"AllowApplovin","value":false' "$run/game.log" ||
      fail "the level map did not take the flag"
  else
    if grep -q "$flag_set" "$run/game.log"; then fail "a video closed early wrote the flag"; fi
    # Two loading screens: the first and the one to the map; the back key went to the card.
    [ "$(grep -c '"name":"LoadingScreen"' "$run/game.log")" = 2 ] ||
      fail "the back key reached the game under the card"
  fi
  echo "$ending: as it should"
done
echo "PASS"
