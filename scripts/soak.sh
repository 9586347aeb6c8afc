#!/usr/bin/env bash
# Memory over hours of play: every scene the router builds, SOAK_ROUNDS rounds (300 unless
# told), in the headless runner, which leaves the allocator as every program has it (the engine
# sets it up itself, as it does on the desktop and the phone) and draws each activity through
# OpenGL ES once a round. Fails when resident memory grows more than SOAK_LIMIT_MB (20) from
# the first rounds to the last.
#
# Then the web page's heap after the same loop, SOAK_WEB_ROUNDS rounds (10, about three
# minutes) in the page's frames mode in the system chromium (bench/web/heap_soak.mjs): a report,
# not a limit, skipped when chromium or the web build (scripts/web-build.sh) is not there.
#
#   scripts/soak.sh                 # about eight minutes
#   SOAK_ROUNDS=30 SOAK_WEB_ROUNDS=2 scripts/soak.sh  # a quick look
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${SOAK_ROUNDS:-300}
limit_mb=${SOAK_LIMIT_MB:-20}
runner=${SOAK_RUNNER:-build/platform/headless/acreland_headless}
work=build/soak
if [[ -z "${SOAK_RUNNER:-}" ]]; then
  [[ -d build ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  ninja -C build acreland_headless acre_assets >/dev/null
fi
rm -rf "$work" && mkdir -p "$work/shots"

# The map's levels as the tour reaches them; 3 to 7 are opened by a video once, at the start.
# Then ROUNDS rounds, each through every level and the title, back to the map.
soak_script() {
  local rounds=$1 round level n
  printf 'wait 7\ntap 521 515\nwait 9.5\n'
  for _ in 1 2 3 4; do printf 'drag 300 400 900 400 1\n'; done
  for level in "881 400" "900 193" "750 630" "R" "881 250" "R" "580 590"; do
    if [[ $level == R ]]; then
      for _ in 1 2 3; do printf 'drag 900 400 300 400 1\n'; done
    else
      printf 'tap %s\nwait 1\nvideo watched\nwait 0.5\n' "$level"
    fi
  done
  for ((round = 1; round <= rounds; round++)); do
    printf '# round %d\n' "$round"
    for _ in 1 2 3 4 5; do printf 'drag 300 400 900 400 1\n'; done
    n=0
    for level in "150 245" "340 552" "881 400" "900 193" "750 630" "R" "881 250" "580 590"; do
      if [[ $level == R ]]; then
        for _ in 1 2 3; do printf 'drag 900 400 300 400 1\n'; done
        continue
      fi
      n=$((n + 1))
      printf 'tap %s\nwait 7\nshot level-%d\nkey back\nwait 7\n' "$level" "$n"
    done
    printf 'key back\nwait 7\ntap 521 515\nwait 9.5\n'  # the title, and back to the map
  done
}
soak_script "$rounds" >"$work/soak.script"

# The rounds played so far, told by the title screens in the event log.
"$runner" --headless --script "$work/soak.script" --log "$work/soak.log" --shots "$work/shots" \
  --screen 512x384 &
pid=$!
samples="$work/rss.txt"
: >"$samples"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  played=$(grep -c '"name":"MainScreen"' "$work/soak.log" 2>/dev/null || true)
  [[ -n "$rss" ]] && echo "$((played - 1)) $rss" >>"$samples"
  sleep 0.5
done
wait "$pid" || { echo "soak: the runner failed (exit $?)"; exit 1; }

# First rounds: a tenth of the run, once the first few are past; last rounds: the last tenth.
status=0
awk -v rounds="$rounds" -v limit="$limit_mb" '
  BEGIN { from = int(rounds / 30) + 1; to = int(rounds / 10) + from; last = rounds - int(rounds / 10) }
  $1 >= from && $1 < to && $2 > first { first = $2 }
  $1 >= last && $2 > end { end = $2 }
  $2 > peak { peak = $2 }
  END {
    if (first == 0 || end == 0) { print "soak: too few samples"; exit 1 }
    growth = (end - first) / 1024
    printf "soak: %d rounds, resident %.1f MB after the first rounds, %.1f MB at the end (%+.1f MB), peak %.1f MB\n",
           rounds, first / 1024, end / 1024, growth, peak / 1024
    if (growth > limit) { printf "soak: FAILED: grew more than %d MB\n", limit; exit 1 }
  }' "$samples" || status=1

# The web page's heap, after the same loop played in the page.
web_report() {
  local chromium=${CHROMIUM:-$(command -v chromium || true)} address
  if [[ -z $chromium ]]; then
    echo "soak (web): skipped: no chromium on PATH (or CHROMIUM)"
    return 0
  fi
  if [[ ! -f build/web/index.html || ! -f build/web-build/build.ninja ]]; then
    echo "soak (web): skipped: no web build (scripts/web-build.sh)"
    return 0
  fi
  [[ -n "${SOAK_RUNNER:-}" ]] || scripts/web-build.sh build >/dev/null
  tests/web/puppeteer-deps.sh . build
  cp bench/web/heap_soak.mjs build/web-test/
  soak_script "${SOAK_WEB_ROUNDS:-10}" >"$work/web.script"
  coproc server { exec python3 platform/web/serve.py build/web; }
  read -r address <&"${server[0]}" || { echo "soak (web): the page server did not start"; return 1; }
  CHROMIUM=$chromium node build/web-test/heap_soak.mjs "$address" "$work/web.script" "$work/web-heap.txt" ||
    { kill "$server_PID" 2>/dev/null; echo "soak (web): FAILED: the page did not play the loop"; return 1; }
  kill "$server_PID" 2>/dev/null || true
}
web_report || status=1
exit "$status"
