#!/usr/bin/env bash
# A monkey run's recorded script replays through the headless runner byte for byte: the same
# event log, line for line.   replay_test.sh MONKEY RUNNER WORKDIR SEED EVENTS
set -u
monkey=$1 runner=$2 work=$3 seed=$4 events=$5
rm -rf "$work" && mkdir -p "$work"
if ! "$monkey" --seed "$seed" --events "$events" --record "$work/run.script" \
     --log "$work/monkey.log" >"$work/monkey.out" 2>&1; then
  echo "FAIL: the monkey's run was not clean:"
  cat "$work/monkey.out"
  exit 1
fi
if ! "$runner" --headless --seed "$seed" --script "$work/run.script" \
     --log "$work/replay.log" >/dev/null 2>"$work/replay.err"; then
  echo "FAIL: the runner did not play the recorded script:"
  cat "$work/replay.err"
  exit 1
fi
if [[ $(wc -l <"$work/monkey.log") -lt 100 ]]; then
  echo "FAIL: the monkey's log is too short to show anything: $work/monkey.log"
  exit 1
fi
if ! cmp -s "$work/monkey.log" "$work/replay.log"; then
  echo "FAIL: the replay's log differs from the run's (first difference, expected then actual):"
  diff "$work/monkey.log" "$work/replay.log" | head -6
  echo "the logs: $work/monkey.log $work/replay.log"
  exit 1
fi
echo "ok: $(grep -vc '^#' "$work/run.script") script lines, $(wc -l <"$work/monkey.log") log lines alike"
