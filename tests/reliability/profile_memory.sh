#!/usr/bin/env bash
# The profile's memory report on a short run drawn every frame: the heap in use splits into the
# engine's C++ blocks (counted, with its pictures) and the driver's share, each a real part of
# it; the engine's own is those blocks and the decoded sounds in their own pages; the engine's
# heap at its largest is there with where it was.
#   profile_memory.sh RUNNER WORKDIR
set -u
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
printf 'wait 9\n' >"$work/short.script"
if ! timeout 120 "$runner" --headless --script "$work/short.script" --profile "$work/profile.md" \
  >/dev/null 2>&1; then
  echo "FAIL: the run did not finish"
  exit 1
fi
python3 - "$work/profile.md" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
m = re.search(r"malloc heap in use ([0-9.]+) MB and the decoded sounds' own pages ([0-9.]+) MB: "
              r"the engine's own ([0-9.]+) MB \(its C\+\+ blocks, "
              r"counted as they are allocated, ([0-9.]+) MB, .*? PNG files kept ([0-9.]+) MB; "
              r"the decoded sounds the audio backend holds ([0-9.]+) MB\), the driver's and its "
              r"libraries' ([0-9.]+) MB, of which the storage of the GL textures .*? ([0-9.]+) MB",
              text)
if not m:
    print("FAIL: no split of the heap in:\n" + text)
    sys.exit(1)
heap, pages, engine, cxx, pictures, sounds, driver, textures = map(float, m.groups())
problems = []
if not 0 < cxx < heap: problems.append(f"C++ blocks {cxx} not within the heap {heap}")
if pages != sounds: problems.append(f"sounds' pages {pages} != the sounds held {sounds}")
if abs(engine - cxx - sounds) > 0.11: problems.append("engine != C++ + sounds")
if pictures > cxx: problems.append("pictures beyond the C++ blocks")
if abs(heap - cxx - driver) > 0.11: problems.append("heap != C++ blocks + driver")
if not 0 < textures < driver: problems.append(f"textures {textures} not within the driver's {driver}")
most = re.search(r"the engine's own heap at its largest: ([0-9.]+) MB of a frame, in (\w+) \(visit", text)
if not most or float(most.group(1)) < engine - 0.05:
    problems.append("no largest engine heap, or below the one at the peak")
if problems:
    print("FAIL: " + "; ".join(problems) + "\n" + text)
    sys.exit(1)
print(f"ok   heap {heap} = C++ blocks {cxx} + driver {driver} (textures {textures}); "
      f"engine {engine} with the sounds {sounds}")
PY
