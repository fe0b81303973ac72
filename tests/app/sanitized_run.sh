#!/usr/bin/env bash
# One long run of the sanitizer build, failing on a non-zero exit or any sanitizer report, and on
# what its output must not hold:
#   all      `bot --all`: every level played is cleared (the totals line says so)
#   solvable `bot --all --solvable`: as all, every level dealt with a known order and cleared by
#            it, with no automatic reshuffle and no targeted swap
#   ads      `bot --from-launch`: every ad request and ad shown had consent granted or not required
#   no-ads   `bot --from-launch` with consent declined or failed: no ad line at all
# Usage: sanitized_run.sh all|solvable|ads|no-ads CUBETILES ARGS...
set -u
kind=$1 bin=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$SECONDS
"$bin" "$@" --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
status=$?
echo "$* : status $status in $((SECONDS - start)) s, $(wc -l <"$tmp/out") lines"
fails=0
fail() {
  echo "FAIL $1"
  fails=$((fails + 1))
}
[ "$status" = 0 ] || fail "exit status $status"
if grep -qE 'runtime error|Sanitizer|==[0-9]+==ERROR' "$tmp/err"; then
  fail "a sanitizer report:"
  grep -m20 -E 'runtime error|Sanitizer|ERROR|#[0-9]' "$tmp/err" | sed 's/^/  /'
fi
python3 - "$kind" "$tmp/out" <<'CHECK' || fails=$((fails + 1))
import json, sys
kind, lines = sys.argv[1], [json.loads(l) for l in open(sys.argv[2]) if l.strip()]
bad = []
if kind in ("all", "solvable"):
    total = lines[-1] if lines else {}
    if total.get("levels") != len(lines) - 1 or total.get("cleared") != total.get("levels"):
        bad.append("not every level cleared: %s" % total)
    if kind == "solvable":
        if (total.get("autoReshuffles"), total.get("targetedSwaps"), total.get("fallbacks")) != (0, 0, 0):
            bad.append("reshuffles, swaps or fallbacks: %s" % total)
        bad += ["not dealt with an order: %s" % l for l in lines[:-1] if l.get("dealt") != "solvable"]
else:
    ads = [l for l in lines if "ad" in l]
    if kind == "no-ads" and ads:
        bad.append("%d ad line(s), the first %s" % (len(ads), ads[0]))
    bad += ["consent %r at %s" % (l.get("consent"), l) for l in ads
            if l.get("consent") not in ("granted", "not-required")]
    if not lines or not lines[-1].get("cleared"):
        bad.append("the level was not cleared: %s" % (lines[-1] if lines else "no output"))
for b in bad[:10]:
    print("FAIL", b)
sys.exit(1 if bad else 0)
CHECK
[ "$fails" -eq 0 ] || { echo "stderr:"; tail -20 "$tmp/err" | sed 's/^/  /'; }
[ "$fails" -eq 0 ]
