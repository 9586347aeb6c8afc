#!/usr/bin/env bash
# The fuzz targets: builds them with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each on its corpus in tools/fuzz/corpus/
# for FUZZ_SECONDS (30 by default; the corpus in the repository is only read). A crash, a
# sanitizer report, a timeout or running out of memory fails the run and leaves the input in
# build-fuzz/artifacts/.   FUZZ_SECONDS=600 scripts/fuzz.sh png   runs one target 10 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ACRE_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${ACRE_JOBS:-$(nproc)}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(particle_file png script store); fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DACRE_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$build" -j "$jobs" "${targets[@]/#/fuzz_}"

mkdir -p "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0  # targets that failed
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  dict=()
  if [ -f "tools/fuzz/$t.dict" ]; then dict=(-dict="tools/fuzz/$t.dict"); fi
  echo "fuzz: $t for $seconds s"
  if ! "$build/tools/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "${dict[@]}" \
      "$work" "tools/fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1; then
    echo "fuzz: $t FAILED; the last lines of $build/fuzz-$t.log:"
    tail -40 "$build/fuzz-$t.log"
    failed=$((failed + 1))
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz-$t.log" | sed "s/^/fuzz: $t: /"
  fi
  rm -rf "$work"
done
passed=$(( ${#targets[@]} - failed ))
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
