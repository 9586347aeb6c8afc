#!/usr/bin/env bash
# The grown-up's gate in the real window, against the headless runner (the desktop tests'
# window_matches_headless.sh: the same shots and the same event log), with an opener on PATH
# that only notes the address: the store page must be asked for exactly once, after the sum.
#   window_gate.sh DESKTOP HEADLESS COMPARE SCRIPT WORK
set -euo pipefail
desktop=$1
headless=$2
compare=$3
script=$4
work=$5
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$work"
mkdir -p "$work/bin"
opened=$work/opened
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

"$here/../desktop/window_matches_headless.sh" "$desktop" "$headless" "$compare" "$script" \
  "$work/run" MainScreen
log=$work/run/headless.log
[ "$(grep -c '"ev":"gate","state":"up"' "$log")" = 2 ] || { echo "FAIL: the gate did not come up twice" >&2; exit 1; }
grep -q '"ev":"gate","state":"back"' "$log" || { echo "FAIL: the back key did not close the gate" >&2; exit 1; }
grep -q '"ev":"gate","state":"passed"' "$log" || { echo "FAIL: the sum did not pass the gate" >&2; exit 1; }
[ "$(grep -c '"ev":"url"' "$log")" = 1 ] || { echo "FAIL: the store page was not asked for once" >&2; exit 1; }
[ "$(wc -l <"$opened" 2>/dev/null || echo 0)" = 1 ] || { echo "FAIL: the window did not open the store page once" >&2; exit 1; }
echo "PASS: the window's gate matches the headless one and opened the store page once"
