#!/usr/bin/env bash
# Plays the bunnymark of this engine and of its contenders (a plain OpenGL ES 2.0 program with
# one draw call, both with the engine's exact GL state and at its cheapest with nearest
# sampling; SDL2's renderer on opengles2 with its batching on, and off as SDL leaves it when a
# driver is forced; SFML's sprites) in one sitting, alternating them round after round, each
# round starting the line-up one later, under the same malloc settings. It prints one table at
# 10,000 and 50,000 sprites of 32 x 32 and 4 x 4 pixels: frames per second (median, min, max),
# the paired ratios to the plain program (round by round), draw calls per frame, the main
# thread's whole CPU time per frame (the measure a busy machine disturbs least) with its paired
# ratio, and each one's own CPU time apart from the driver.
#
#   bench/bunnymark/run.sh [--rounds N] [--seconds S] [--out FILE]
#
# Builds what is missing into build/ (ACRE_BUILD_DIR for another folder). SFML needs an X
# display for its GL context: a private Xvfb is started for the run and stopped after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ACRE_BUILD_DIR:-$root/build}
rounds=7
seconds=3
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
  "gles2-engine-state|bunnymark_gles2 --engine-state"
  "gles2-nearest|bunnymark_gles2 --nearest"
  "sdl2-batched|bunnymark_sdl2 --batching"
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
runs = {}  # (contender, sprites, size) -> {round: fields}
for line in open(results):
    f = dict(w.split("=", 1) for w in line.split())
    key = (f["contender"], int(f["sprites"]), int(f["size"]))
    runs.setdefault(key, {})[int(f["round"])] = f
traced = {}
for line in open(calls_file):
    name, sprites, size, count = line.split()
    traced[(name, int(sprites), int(size))] = int(count)

def values(key, field):
    return [float(r[field]) for r in runs.get(key, {}).values()]

def paired(key, base, field):
    mine, theirs = runs.get(key, {}), runs.get(base, {})
    return [float(mine[r][field]) / float(theirs[r][field])
            for r in mine if r in theirs and float(theirs[r][field]) > 0]

def spread(xs, digits):
    if not xs:
        return "?"
    return (f"{statistics.median(xs):.{digits}f} ({min(xs):.{digits}f}–{max(xs):.{digits}f})")

names = {
    "engine": "this engine (linear)",
    "gles2-engine-state": "plain GLES2, one call, the engine's GL state (linear)",
    "gles2-nearest": "plain GLES2, one call, nearest",
    "sdl2-batched": "SDL2 renderer, opengles2, batched (SDL_RENDER_BATCHING)",
    "sdl2": "SDL2 renderer, opengles2, unbatched (SDL's default with a forced driver)",
    "sfml": "SFML sprites (linear)",
}
configs = [(10000, 32), (50000, 32), (10000, 4), (50000, 4)]
print(f"Bunnymark, {machine}, {date}: 1024 x 768 off screen, one texture, each sprite its own tint,")
print(f"every frame finished; {rounds} alternating rounds of {seconds} s each, the order rotating ({load}).")
print("fps and main-thread CPU: median (min–max) over the rounds; × plain: the ratio to the plain")
print("program with the engine's GL state in the same round, median (min–max) of the rounds;")
print("main-thread CPU = all the CPU time of the drawing thread per frame (own work and the")
print("driver's calls); own = the contender's work apart from the driver (SFML: its draw calls")
print("stubbed out); calls = draw calls per frame as the driver saw them.")
print()
print("| sprites | contender | fps | × plain fps | × plain nearest fps | draw calls | main-thread CPU ms/frame | × plain CPU | own CPU ms/frame | own ns/sprite |")
print("|---|---|---|---|---|---|---|---|---|---|")
for sprites, size in configs:
    base = ("gles2-engine-state", sprites, size)
    nearest = ("gles2-nearest", sprites, size)
    for name, label in names.items():
        key = (name, sprites, size)
        fps = values(key, "fps")
        if not fps:
            print(f"| {sprites // 1000}k × {size} px | {label} | failed | | | | | | | |")
            continue
        own_key = ("sfml-stubbed", sprites, size) if name == "sfml" else key
        own = values(own_key, "cpu_ms")
        own_ms = statistics.median(own) if own else None
        own_text = f"{own_ms:.2f}" if own_ms is not None else "?"
        ns = f"{own_ms * 1e6 / sprites:.0f}" if own_ms is not None else "?"
        thread = values(key, "thread_ms")
        print(f"| {sprites // 1000}k × {size} px | {label} | {spread(fps, 1)} | "
              f"{spread(paired(key, base, 'fps'), 2)} | {spread(paired(key, nearest, 'fps'), 2)} | "
              f"{traced.get(key, '?')} | {spread(thread, 2)} | "
              f"{spread(paired(key, base, 'thread_ms'), 2)} | {own_text} | {ns} |")
PY
cat "$work/table.md"
if [ -n "$out" ]; then cp "$work/table.md" "$out"; fi
