#!/usr/bin/env bash
# Fuzzes every reader for SECONDS: builds the fuzz preset (clang, libFuzzer), then runs all the
# targets at once, the cores shared among them (FUZZ_JOBS, default nproc). Each target works on
# a scratch copy under build/fuzz-run/<target>/ (new inputs land there, never in the committed
# corpus), with the tokens of tests/fuzz/<target>.dict when there is one, and writes what it
# finds to build/fuzz-run/<target>/findings/. Prints, per target, the inputs run and each kind of
# finding; exits 1 when anything was found.
# Usage: scripts/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh SECONDS" >&2
  exit 2
fi
seconds=$1
targets=()
for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${CT_BUILD_JOBS:-6}" --target "${targets[@]/%/_fuzz}"

total=${FUZZ_JOBS:-$(nproc)}
per=$((total / ${#targets[@]}))
[ "$per" -ge 1 ] || per=1
# Undefined behaviour counts as a crash, so libFuzzer keeps the input.
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}

pids=()
for t in "${targets[@]}"; do
  work=build/fuzz-run/$t
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/findings"
  echo "$t: $per jobs for ${seconds}s"
  dict=()
  [ ! -f "tests/fuzz/$t.dict" ] || dict=(-dict="tests/fuzz/$t.dict")
  # The scratch folder first: libFuzzer adds new inputs to the first corpus folder it is given.
  build/fuzz/tests/fuzz/${t}_fuzz -fork="$per" -ignore_crashes=1 -max_total_time="$seconds" \
    "${dict[@]}" -artifact_prefix="$work/findings/" "$work/corpus" "tests/fuzz/corpus/$t" \
    >"$work/log" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

found=0
echo
for t in "${targets[@]}"; do
  work=build/fuzz-run/$t
  # The fork driver's status lines read "#RUNS: cov: ..."; the last one has the total.
  runs=$(grep -oE '^#[0-9]+:' "$work/log" | tail -1 | tr -d '#:' || true)
  corpus=$(find "$work/corpus" -type f | wc -l)
  files=$(find "$work/findings" -type f | sort)
  echo "$t: ${runs:-0} inputs run, $corpus new corpus inputs, $(echo -n "$files" | grep -c . || true) findings"
  # One line per kind of fault (the first sanitizer or check line when the input runs again,
  # all the inputs at once), with how many inputs hit it and the smallest of them.
  [ -n "$files" ] || continue
  found=1
  echo "$files" | xargs -r -P "$total" -I{} sh -c '
    why=$("$1" "$2" 2>&1 | grep -m1 -E "runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer|round trip|timeout|out-of-memory")
    # Kinds differ by place and fault, not by the value or key that tripped them.
    kind=$(echo "${why:-see the log}" | head -1 | sed -E "s/runtime error: .* (is outside|cannot be)/runtime error: ... \\1/; s/ at key .*//")
    printf "%s\t%s\t%s\n" "$kind" "$(stat -c %s "$2")" "$2"' _ "build/fuzz/tests/fuzz/${t}_fuzz" {} |
  sort -t$'\t' -k1,1 -k2,2n | awk -F'\t' '
    $1 != kind { if (kind != "") printf "  %d x %s\n     smallest: %s\n", n, kind, first
                 kind = $1; n = 0; first = $3 }
    { n++ }
    END { if (kind != "") printf "  %d x %s\n     smallest: %s\n", n, kind, first }'
done
exit "$found"
