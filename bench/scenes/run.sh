#!/usr/bin/env bash
# Every scene's frame budget: plays a script (the tour by default, which reaches every level)
# in the headless runner with --profile, so that every frame is drawn and finished as on a
# device, and prints the runner's per-scene table (engine CPU per frame at each scene's
# busiest moment, draw calls, the frame that built the scene, cold start to the first drawn
# frame, peak memory). Then the x-ray window's rebuild on one move of the scanner, from the
# render benchmark: the game's thread (prepare + submit), and the driver's finish it never waits
# for.
#
#   bench/scenes/run.sh [--script FILE] [--out FILE]
#
# Builds what is missing into build/ (ACRE_BUILD_DIR for another folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ACRE_BUILD_DIR:-$root/build}
script=$root/demo/tour.script
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --script) script=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--script FILE] [--out FILE]" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" -j 8 acreland_headless render_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "playing $(basename "$script") with every frame drawn (a few minutes for the tour)..." >&2
"$build/platform/headless/acreland_headless" --headless --script "$script" --seed 1 \
  --log "$work/run.log" --shots "$work/shots" --profile "$work/profile.md" >/dev/null 2>&1

"$build/bench/render/render_bench" --benchmark_filter=BM_MaskedSprite --benchmark_format=json \
  --benchmark_min_time=1 >"$work/masked.json" 2>/dev/null || true

{
  echo "Scenes of $(basename "$script"), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores, $(date -u +%Y-%m-%d):"
  echo "each frame drawn and finished; engine CPU = the step without the driver's GL calls;"
  echo "load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after."
  echo
  cat "$work/profile.md"
  python3 - "$work/masked.json" <<'PY'
import json, sys
try:
    data = json.load(open(sys.argv[1]))
    b = data["benchmarks"][0]
    game = b["prepare_us"] + b["submit_us"]
    print(f"x-ray window rebuilt on one move: {game / 1000:.3f} ms of the game's thread "
          f"(prepare {b['prepare_us']:.1f} us, submit {b['submit_us']:.1f} us); the driver "
          f"finishes its pixels in {b['finish_us']:.0f} us more, which the game does not wait for")
except Exception as e:  # the render benchmark needs headless OpenGL ES
    print(f"x-ray window: not measured ({e})")
PY
} >"$work/table.md"
cat "$work/table.md"
if [ -n "$out" ]; then cp "$work/table.md" "$out"; fi
