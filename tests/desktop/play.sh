#!/usr/bin/env bash
# ./play with a display opens the game's window (here on a private Xvfb), which plays a short
# script in real time and ends with the back key on the title screen; without a display the
# same ./play runs the headless runner instead. Both draw the same title screen.
#   play.sh REPO BUILD COMPARE WORK
set -euo pipefail
repo=$1
build=$2
compare=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
rm -rf "$work"
mkdir -p "$work"
start_xvfb
export ACRE_BUILD_DIR=$build SDL_AUDIODRIVER=dummy ACRE_NO_MODAL=1
export XDG_DATA_HOME="$work/data" XDG_PICTURES_DIR="$work/pictures"
script=$here/title_and_quit.script

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# With a display: the window.
"$repo/play" --script "$script" --seed 5 --log "$work/window.log" --shots "$work/window" \
  >"$work/window.out" 2>&1 &
play_pid=$!
# The window shows up while the script plays (the bound only keeps a broken build from hanging).
found=$(timeout 120 xdotool search --sync --onlyvisible --name '^Acreland$' | head -1) || true
status=0
wait $play_pid || status=$?
[ -n "$found" ] || fail "./play opened no window titled Acreland"
[ $status -eq 0 ] || fail "./play with a display exited with $status: $(cat "$work/window.out")"
grep -q '"ev":"quit"' "$work/window.log" || fail "the window's game did not end by the back key"
echo "window $found opened and closed"

# Without a display: the headless runner.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$repo/play" --script "$script" --seed 5 \
  --log "$work/headless.log" --shots "$work/headless" >"$work/headless.out" 2>&1 || status=$?
[ $status -eq 0 ] || fail "./play without a display exited with $status: $(cat "$work/headless.out")"
[ -f "$work/headless/contact-sheet.png" ] || fail "the headless run wrote no contact sheet"

"$compare" same "$work/window/title.png" "$work/headless/title.png" ||
  fail "the window and the headless runner drew different title screens"
diff "$work/window.log" "$work/headless.log" || fail "the two runs' event logs differ"
echo "PASS"
