#!/usr/bin/env bash
# The runner's own inputs, each bad one a single line on stderr and exit 2, at once: a script
# that is a FIFO, a device, a folder, a link to /dev/zero, larger than a script can be, or
# missing; a screen larger than any tablet; a log, a profile or a shots folder that cannot be
# written.   runner_inputs.sh RUNNER WORKDIR
set -u
runner=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
mkfifo "$work/fifo.script"
mkdir "$work/folder.script"
ln -s /dev/zero "$work/zero.script"
truncate -s 2G "$work/huge.script"
failed=0

# check NAME EXPECTED-STDERR ARGS...
check() {
  local name=$1 expected=$2
  shift 2
  local err rc
  err=$(timeout 20 "$runner" --headless "$@" --log "$work/$name.log" 2>&1 >/dev/null)
  rc=$?
  if [[ $rc -ne 2 ]]; then
    echo "FAIL $name: exit $rc, expected 2 (stderr: $err)"
    failed=1
  elif [[ "$err" != "$expected" ]]; then
    echo "FAIL $name: stderr was"
    echo "$err"
    echo "expected"
    echo "$expected"
    failed=1
  else
    echo "ok   $name"
  fi
}

p="acreland_headless: cannot read the script"
check fifo "$p $work/fifo.script: not a regular file" --script "$work/fifo.script"
check devzero "$p /dev/zero: not a regular file" --script /dev/zero
check link "$p $work/zero.script: not a regular file" --script "$work/zero.script"
check folder "$p $work/folder.script: not a regular file" --script "$work/folder.script"
check huge "$p $work/huge.script: larger than 16777216 bytes" --script "$work/huge.script"
check missing "$p $work/none.script: no such file" --script "$work/none.script"
# Outputs that cannot be written are found before the run, not after it.
printf 'wait 1\n' >"$work/short.script"
echo "a file" >"$work/a-file"
check profile_folder "acreland_headless: cannot write the profile $work/folder.script" \
  --script "$work/short.script" --profile "$work/folder.script"
check profile_under_file "acreland_headless: cannot write the profile $work/a-file/profile.txt" \
  --script "$work/short.script" --profile "$work/a-file/profile.txt"
check shots_under_file \
  "acreland_headless: cannot make the shots folder $work/a-file/shots: Not a directory" \
  --script "$work/short.script" --shots "$work/a-file/shots"
err=$(timeout 20 "$runner" --headless --script "$work/short.script" --log "$work/a-file/x.log" \
  2>&1 >/dev/null)
if [[ $? -ne 2 || "$err" != "acreland_headless: cannot write the log $work/a-file/x.log" ]]; then
  echo "FAIL log_under_file: $err"
  failed=1
else
  echo "ok   log_under_file"
fi
# A bad argument: its line, then the usage line.
check_argument() {
  local name=$1 expected=$2
  shift 2
  local err rc
  err=$(timeout 20 "$runner" --headless "$@" --log "$work/$name.log" 2>&1 >/dev/null)
  rc=$?
  if [[ $rc -ne 2 || "$(head -1 <<<"$err")" != "$expected" || $(wc -l <<<"$err") -ne 2 ||
        "$(sed -n 2p <<<"$err")" != usage:* ]]; then
    echo "FAIL $name: exit $rc, stderr was"
    echo "$err"
    failed=1
  else
    echo "ok   $name"
  fi
}
check_argument tall "acreland_headless: --screen: expected WxH in pixels, got 1x16384" \
  --screen 1x16384
check_argument huge_screen "acreland_headless: --screen: expected WxH in pixels, got 16384x16384" \
  --screen 16384x16384
exit $failed
