#!/usr/bin/env bash
# The kept game through the command line, as a player meets it: a level played six matches and
# closed is kept exactly (`saved` gives the board the bot left), `bot --resume` continues that
# board and clears it, and nothing is kept afterwards; undo and redo give back the exact boards of
# every match; the clock stops while the window is away.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fails=0
fail() {
  echo "FAIL $*"
  fails=$((fails + 1))
}
field() {  # field NAME JSON: a string or number field's value
  printf '%s' "$2" | grep -o "\"$1\":\"\?[0-9A-Za-z.-]*" | head -1 | sed 's/.*:"\?//'
}

for level in "" "--innovate --group 1 --index 20" "--modern --group 1 --index 40" "--challenge --index 3"; do
  name=${level:-classic 0/0}
  rm -rf "${data:?}"/*
  # shellcheck disable=SC2086
  left=$("$bin" bot --play-scene $level --quit-after-matches 6 --data-dir "$data" 2>/dev/null)
  kept=$("$bin" saved --data-dir "$data")
  [ "$(field boardHash "$left")" != "" ] || fail "$name: the bot gave no board"
  [ "$(field boardHash "$kept")" = "$(field boardHash "$left")" ] ||
    fail "$name: the kept board $(field boardHash "$kept") is not the one left $(field boardHash "$left")"
  resumed=$("$bin" bot --play-scene --resume --data-dir "$data" 2>/dev/null) || fail "$name: resume did not clear"
  [ "$(field resumedHash "$resumed")" = "$(field boardHash "$left")" ] || fail "$name: resumed another board"
  [ "$(field resumedTiles "$resumed")" = "$(field tilesLeft "$kept")" ] || fail "$name: resumed another tile count"
  [ "$(field cleared "$resumed")" = "true" ] || fail "$name: the resumed level was not cleared"
  out=$("$bin" saved --data-dir "$data" 2>&1)
  status=$?
  [ "$status" = 1 ] && [ "$out" = "cubetiles saved: no level in play" ] ||
    fail "$name: something is kept after the clear: $status $out"
  # shellcheck disable=SC2086
  undo=$("$bin" bot --play-scene $level --undo-check --data-dir "$data" 2>&1) || fail "$name: undo check: $undo"
  matches=$(field matches "$undo")
  [ "$(field undoChecked "$undo")" = "$((matches - 1))" ] ||
    fail "$name: undo checked $(field undoChecked "$undo") of $((matches - 1)) matches"
  echo "ok   $name: kept, resumed and undone"
done

# The clock, in a run of 900 frames (15 s; play starts after the intro, about 3 s in): with the
# window away from frame 60 it never runs (under 1.5 s); away from frame 300 it stops after some
# 2 s; with the window there it runs on past 4 s.
for case in "60 0 1.5" "300 0.5 3.5" "none 4 99"; do
  read -r from lo hi <<<"$case"
  rm -f "$data/kept-level.json"
  input=()
  if [ "$from" != none ]; then
    printf '%s focus off\n' "$from" > "$data/away.txt"
    input=(--input "$data/away.txt")
  fi
  "$bin" --headless --scene MainGame --frames 900 "${input[@]}" --data-dir "$data" >/dev/null 2>&1
  seconds=$(field seconds "$("$bin" saved --data-dir "$data")")
  if /usr/bin/python3 -c "import sys; sys.exit(0 if $lo <= float('$seconds') < $hi else 1)"; then
    echo "ok   clock with the window away from frame $from: $seconds s"
  else
    fail "the window away from frame $from: the clock kept $seconds s, not $lo to $hi"
  fi
done

# A SIGTERM ends the game as closing its window does: the level is kept, the exit is clean.
rm -f "$data/kept-level.json"
"$bin" --headless --scene MainGame --frames 100000000 --data-dir "$data" >/dev/null 2>&1 &
pid=$!
# Kept as play begins, at 0 s; the one SIGTERM keeps has the time since.
for _ in $(seq 150); do
  [ -f "$data/kept-level.json" ] && break
  sleep 0.2
done
sleep 1
kill -TERM "$pid"
wait "$pid"
status=$?
seconds=$(field seconds "$("$bin" saved --data-dir "$data" 2>/dev/null)")
if [ "$status" = 0 ] && /usr/bin/python3 -c "import sys; sys.exit(0 if float('${seconds:-0}') > 0.5 else 1)"; then
  echo "ok   a SIGTERM keeps the level: $seconds s"
else
  fail "a SIGTERM: exit $status, the kept time ${seconds:-none}"
fi

# A damaged kept game is reported, never a crash; the menu sets it aside.
printf '{"version":1,"family":0' > "$data/kept-level.json"
out=$("$bin" saved --data-dir "$data" 2>&1)
[ $? = 1 ] && [[ "$out" == *"damaged"* ]] || fail "a damaged kept game: $out"
"$bin" --headless --scene Menu --frames 5 --data-dir "$data" >/dev/null 2>&1 || fail "the menu over a damaged kept game"
if [ -f "$data/kept-level.set-aside.json" ] && [ ! -f "$data/kept-level.json" ]; then
  echo "ok   a damaged kept game is reported and set aside"
else
  fail "the damaged kept game was not set aside"
fi

[ "$fails" = 0 ] || exit 1
