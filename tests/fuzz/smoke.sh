#!/usr/bin/env bash
# A short libFuzzer run of one target of the fuzz preset over its committed corpus: new inputs go
# to a scratch folder, the committed corpus stays as it is. Fails with the finding's first report
# line and its input when the target crashes, leaks, hits undefined behaviour or a check.
# Usage: smoke.sh FUZZ_BUILD TARGET SOURCE_DIR SECONDS WORK_DIR
set -u
build=$1 target=$2 src=$3 seconds=$4 work=$5
bin=$build/tests/fuzz/${target}_fuzz
if [ ! -x "$bin" ]; then
  echo "no fuzz build of $target at $bin: ./test builds it (cmake --preset fuzz && cmake --build --preset fuzz)"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
dict=()
[ ! -f "$src/tests/fuzz/$target.dict" ] || dict=(-dict="$src/tests/fuzz/$target.dict")
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
  -artifact_prefix="$work/findings/" "$work/corpus" "$src/tests/fuzz/corpus/$target" >"$work/log" 2>&1
status=$?
runs=$(grep -oE '^#[0-9]+' "$work/log" | tail -1 | tr -d '#')
found=$(find "$work/findings" -type f | head -1)
echo "$target: ${runs:-0} inputs run in ${seconds}s, status $status"
if [ "$status" != 0 ] || [ -n "$found" ]; then
  grep -m1 -E 'runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer|round trip|timeout|out-of-memory|ERROR: libFuzzer' "$work/log"
  echo "input: ${found:-none kept; see $work/log}"
  exit 1
fi
