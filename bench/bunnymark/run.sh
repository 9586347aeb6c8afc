#!/usr/bin/env bash
# Plays the bunnymark of this engine and of its three contenders (a plain OpenGL ES 2.0 program
# with one draw call, SDL2's renderer on opengles2, SFML's sprites) in one sitting, alternating
# them round after round under the same malloc settings, and prints one table: frames per
# second, draw calls per frame and each one's own CPU time per frame apart from the driver, at
# 10,000 and 50,000 sprites of 32 x 32 and 4 x 4 pixels (medians of the rounds).
#
#   bench/bunnymark/run.sh [--rounds N] [--seconds S] [--out FILE]
#
# Builds what is missing into build/ (ACRE_BUILD_DIR for another folder). SFML needs an X
# display for its GL context: a private Xvfb is started for the run and stopped after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ACRE_BUILD_DIR:-$root/build}
rounds=3
seconds=2
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--seconds S] [--out FILE]" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" -j 8 bunnymark_engine bunnymark_gles2 bunnymark_sdl2 bunnymark_sfml >/dev/null
bin=$build/bench/bunnymark

# glibc's heap trimming costs a GL program many milliseconds a frame at 50,000 sprites (the
# driver allocates around each draw): every contender runs with the same fixed thresholds.
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456:glibc.malloc.top_pad=67108864
export SDL_VIDEODRIVER=offscreen

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

display=90
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done
export DISPLAY=:$display

configs=("10000 32" "50000 32" "10000 4" "50000 4")
# name, then the command line after the program
contenders=(
  "engine|bunnymark_engine"
  "gles2|bunnymark_gles2"
  "gles2-nearest|bunnymark_gles2 --nearest"
  "sdl2|bunnymark_sdl2"
  "sfml|bunnymark_sfml"
  "sfml-stubbed|bunnymark_sfml --stub-draws"
)

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
results=$work/results.txt
: >"$results"
total=$((rounds * ${#configs[@]} * ${#contenders[@]}))
done_runs=0
for round in $(seq "$rounds"); do
  for config in "${configs[@]}"; do
    read -r sprites size <<<"$config"
    # Each round starts the line-up one later, so no contender always runs first or last.
    n=${#contenders[@]}
    for k in $(seq 0 $((n - 1))); do
      entry=${contenders[$(((k + round) % n))]}
      name=${entry%%|*}
      command=${entry#*|}
      read -r program args <<<"$command" || true
      # shellcheck disable=SC2086
      line=$("$bin/$program" $args --sprites "$sprites" --size "$size" --seconds "$seconds") || {
        echo "bunnymark: $name failed at $sprites x $size px" >&2
        continue
      }
      echo "round=$round $line" >>"$results"
      done_runs=$((done_runs + 1))
      printf '\r%d/%d runs' "$done_runs" "$total" >&2
    done
  done
done
printf '\n' >&2

# Draw calls per frame as the driver saw them: one traced frame of each contender.
calls=$work/calls.txt
: >"$calls"
for config in "${configs[@]}"; do
  read -r sprites size <<<"$config"
  for entry in "${contenders[@]}"; do
    name=${entry%%|*}
    [ "$name" = sfml-stubbed ] && continue
    command=${entry#*|}
    read -r program args <<<"$command" || true
    # shellcheck disable=SC2086
    GALLIUM_TRACE=$work/trace.xml "$bin/$program" $args --sprites "$sprites" --size "$size" \
      --warmup 0 --min-frames 1 --seconds 0 >/dev/null 2>&1 || true
    count=$(grep -c "method='draw_vbo'" "$work/trace.xml" 2>/dev/null) || count=${count:-0}
    echo "$name $sprites $size $count" >>"$calls"
    rm -f "$work/trace.xml"
  done
done

machine="$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores, Mesa $(dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null | sed 's/-.*//') llvmpipe"

load="load average $load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after"
python3 - "$results" "$calls" "$rounds" "$seconds" "$machine" "$(date -u +%Y-%m-%d)" "$load" >"$work/table.md" <<'PY'
import statistics, sys
results, calls_file, rounds, seconds, machine, date, load = sys.argv[1:8]
runs = {}
for line in open(results):
    f = dict(w.split("=", 1) for w in line.split())
    key = (f["contender"], int(f["sprites"]), int(f["size"]))
    runs.setdefault(key, []).append(f)
traced = {}
for line in open(calls_file):
    name, sprites, size, count = line.split()
    traced[(name, int(sprites), int(size))] = int(count)

def median(key, field):
    values = [float(r[field]) for r in runs.get(key, [])]
    return statistics.median(values) if values else None

names = {
    "engine": "this engine (linear)",
    "gles2": "plain GLES2, one call, linear",
    "gles2-nearest": "plain GLES2, one call, nearest",
    "sdl2": "SDL2 renderer, opengles2 (linear)",
    "sfml": "SFML sprites (linear)",
}
configs = [(10000, 32), (50000, 32), (10000, 4), (50000, 4)]
print(f"Bunnymark, {machine}, {date}: 1024 x 768 off screen, one texture, each sprite its own tint,")
print(f"every frame finished; median of {rounds} alternating rounds of {seconds} s each ({load}).")
print("CPU = the contender's own time per frame apart from the driver (SFML: with its draw calls")
print("stubbed out); calls = draw calls per frame as the driver saw them.")
print()
print("| sprites | contender | fps | × plain linear | × plain nearest | draw calls | CPU ms/frame | ns/sprite |")
print("|---|---|---|---|---|---|---|---|")
for sprites, size in configs:
    base_lin = median(("gles2", sprites, size), "fps")
    base_near = median(("gles2-nearest", sprites, size), "fps")
    for name, label in names.items():
        key = (name, sprites, size)
        fps = median(key, "fps")
        if fps is None:
            print(f"| {sprites // 1000}k × {size} px | {label} | failed | | | | | |")
            continue
        cpu_key = ("sfml-stubbed", sprites, size) if name == "sfml" else key
        cpu = median(cpu_key, "cpu_ms")
        lin = f"{fps / base_lin:.2f}" if base_lin else ""
        near = f"{fps / base_near:.2f}" if base_near else ""
        count = traced.get(key, "?")
        cpu_text = f"{cpu:.2f}" if cpu is not None else "?"
        ns = f"{cpu * 1e6 / sprites:.0f}" if cpu is not None else "?"
        print(f"| {sprites // 1000}k × {size} px | {label} | {fps:.1f} | {lin} | {near} | {count} | {cpu_text} | {ns} |")
PY
cat "$work/table.md"
if [ -n "$out" ]; then cp "$work/table.md" "$out"; fi
