#!/usr/bin/env bash
# The command line as players and reviewers use it: outputs and exit codes.
set -u
bin=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fails=0
passes=0
check() {  # check NAME WANT_STATUS WANT_STDOUT -- command...
  local name=$1 want_status=$2 want_out=$3
  shift 4
  local out status
  out=$("$@" 2>/dev/null)
  status=$?
  if [ "$status" != "$want_status" ] || [ "$out" != "$want_out" ]; then
    echo "FAIL $name: status $status (want $want_status)"
    echo "  got:  $out"
    echo "  want: $want_out"
    fails=$((fails + 1))
  else
    echo "ok   $name"
    passes=$((passes + 1))
  fi
}

check "parse classic" 0 '{"CardDefAmount":4,"DefMaxX":3,"DefMaxY":5,"DefMaxZ":3,"tiles":[[1,3,1,"#"],[2,3,1,"#"],[1,3,2,"#"],[2,3,2,"#"]],"sections":[]}' -- \
  "$bin" level parse --classic '##-##/z'
check "parse modern" 0 '{"CardDefAmount":2,"DefMaxX":1,"DefMaxY":3,"DefMaxZ":2,"tiles":[],"sections":[{"section":1,"faceType":1,"rot":[90,0,0],"pos":[0.0,0.0,0.0]}]}' -- \
  "$bin" level parse --modern 'A1090000000505050-#a/z'
check "parse modern offset" 0 '{"CardDefAmount":1,"DefMaxX":2,"DefMaxY":3,"DefMaxZ":3,"tiles":[[1,1,1,"b"]],"sections":[{"section":2,"faceType":0,"rot":[0,320,0],"pos":[0.0,0.0,-0.8]}]}' -- \
  "$bin" level parse --modern 'B0000320000505046-b-/z'
check "parse refuses a tile outside the buffer" 2 '{"error":"a tile at (20, 3, 1) lies outside the 20 x 20 x 20 level buffer"}' -- \
  "$bin" level parse --classic '...................#-/z'
check "parse needs a string" 2 '' -- "$bin" level parse

check "settings empty" 0 '{}' -- "$bin" settings list --data-dir "$data"
check "settings absent reads 0" 0 '0' -- "$bin" settings get RecordTime0_12 --data-dir "$data"
check "settings set int" 0 '' -- "$bin" settings set SelSound 1 --int --data-dir "$data"
check "settings set float" 0 '' -- "$bin" --data-dir "$data" settings set RecordTime0_12 83.4 --float
check "settings get int" 0 '1' -- "$bin" settings get SelSound --data-dir "$data"
check "settings get float" 0 '83.4' -- "$bin" settings get RecordTime0_12 --data-dir "$data"
check "settings list" 0 '{"RecordTime0_12":{"float":83.4},"SelSound":{"int":1}}' -- "$bin" settings list --data-dir "$data"
check "settings set needs a kind" 2 '' -- "$bin" settings set SelSound 1 --data-dir "$data"
check "settings set refuses a bad int" 2 '' -- "$bin" settings set SelSound 1.5 --int --data-dir "$data"
check "settings set refuses a bad float" 2 '' -- "$bin" settings set RecordTime0_1 fast --float --data-dir "$data"
check "settings delete" 0 '' -- "$bin" settings delete SelSound --data-dir "$data"
check "settings after delete" 0 '{"RecordTime0_12":{"float":83.4}}' -- "$bin" settings list --data-dir "$data"

printf 'not json' > "$data/settings.json"
check "settings damaged file" 0 '{}' -- "$bin" settings list --data-dir "$data"
if ! ls "$data" | grep -q '^settings.json.damaged-'; then
  echo "FAIL damaged file was not set aside"; fails=$((fails + 1))
fi

# A store that cannot be written or read fails loudly: exit status 2, one error line that says
# why, and the file as it was. Each case sets up its folder, runs one command and names the reason
# the message must give. The mounts need root; without them those cases are skipped.
mounts=()
cleanup_mounts() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  mounts=()
}
trap 'cleanup_mounts; rm -rf "$data"' EXIT
store_fails() {  # store_fails NAME DIR REASON -- command...
  local name=$1 dir=$2 reason=$3
  shift 4
  local before after err status
  before=$(cat "$dir/settings.json" 2>/dev/null)
  err=$("$@" 2>&1 >/dev/null)
  status=$?
  after=$(cat "$dir/settings.json" 2>/dev/null)
  if [ "$status" != 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] ||
    [[ "$err" != *"$reason"* ]] || [ "$before" != "$after" ]; then
    echo "FAIL $name: status $status (want 2), stderr:"
    printf '  %s\n' "$err"
    [ "$before" != "$after" ] && echo "  the file changed: $before -> $after"
    echo "  want one line with: $reason"
    fails=$((fails + 1))
  else
    echo "ok   $name"
    passes=$((passes + 1))
  fi
}
seed_store() {  # seed_store DIR: a store holding one key
  mkdir -p "$1" && printf '{"SelSound":{"int":1}}' > "$1/settings.json"
}
mounted() {  # mounted DIR ARGS...: mount DIR, false (and a skip line) when that is not allowed
  local dir=$1
  shift
  if mount "$@" "$dir" 2>/dev/null; then
    mounts+=("$dir")
    return 0
  fi
  echo "skip mount $*"
  return 1
}

seed_store "$data/utf8"
store_fails "set refuses a key that is not UTF-8" "$data/utf8" "not valid UTF-8" -- \
  "$bin" settings set $'Bad\xffKey' 1 --int --data-dir "$data/utf8"
store_fails "delete refuses a key that is not UTF-8" "$data/utf8" "not valid UTF-8" -- \
  "$bin" settings delete $'\xc0\xafKey' --data-dir "$data/utf8"
store_fails "set refuses a value that is not UTF-8" "$data/utf8" "is not a whole number" -- \
  "$bin" settings set SelSound $'1\xff' --int --data-dir "$data/utf8"

printf 'x' > "$data/plain"
for cmd in "set SelSound 1 --int" "delete SelSound" "list" "get SelSound"; do
  # shellcheck disable=SC2086
  store_fails "$cmd in a folder that is a file" "$data/plain" "Not a directory" -- \
    "$bin" settings $cmd --data-dir "$data/plain"
done

# settings.json may be a link: the write goes to the file it names and the link stays.
mkdir -p "$data/linked" "$data/elsewhere"
printf '{"SelSound":{"int":1}}' > "$data/elsewhere/records.json"
ln -s ../elsewhere/records.json "$data/linked/settings.json"
check "set through a link" 0 '' -- "$bin" settings set SelStyle 2 --int --data-dir "$data/linked"
if [ -L "$data/linked/settings.json" ] &&
  [ "$(cat "$data/elsewhere/records.json")" = '{"SelSound":{"int":1},"SelStyle":{"int":2}}' ]; then
  echo "ok   the link stays and its file holds the write"; passes=$((passes + 1))
else
  echo "FAIL the link was replaced or its file missed the write"; fails=$((fails + 1))
fi

mkdir -p "$data/unreadable/settings.json"
for cmd in "list" "get SelSound" "set SelSound 1 --int"; do
  # shellcheck disable=SC2086
  store_fails "$cmd on a store that cannot be read" "$data/unreadable" "Is a directory" -- \
    "$bin" settings $cmd --data-dir "$data/unreadable"
done
if ls "$data/unreadable" | grep -q damaged; then
  echo "FAIL an unreadable store was set aside"; fails=$((fails + 1))
fi

mkdir -p "$data/ro-damaged"
printf 'not json' > "$data/ro-damaged/settings.json"
if mounted "$data/ro-damaged" --bind -o ro "$data/ro-damaged"; then
  store_fails "damaged store on a read-only folder" "$data/ro-damaged" "could not be set aside: Read-only file system" -- \
    "$bin" settings list --data-dir "$data/ro-damaged"
  cleanup_mounts
fi

seed_store "$data/ro"
if mounted "$data/ro" --bind -o ro "$data/ro"; then
  store_fails "set on a read-only folder" "$data/ro" "Read-only file system" -- \
    "$bin" settings set SelStyle 2 --int --data-dir "$data/ro"
  store_fails "delete on a read-only folder" "$data/ro" "Read-only file system" -- \
    "$bin" settings delete SelSound --data-dir "$data/ro"
  check "read-only store still reads" 0 '1' -- "$bin" settings get SelSound --data-dir "$data/ro"
  cleanup_mounts
fi

mkdir -p "$data/full"
if mounted "$data/full" -t tmpfs -o size=64k tmpfs; then
  seed_store "$data/full"
  dd if=/dev/zero of="$data/full/filler" bs=4k 2>/dev/null
  store_fails "set on a full disk" "$data/full" "No space left on device" -- \
    "$bin" settings set RecordTime0_1 83.4 --float --data-dir "$data/full"
  cleanup_mounts
fi

# A data folder that cannot even be looked at: commands refuse it with one line and status 2,
# the game runs on defaults and warns once that records will not be kept.
ln -s loop "$data/loop"
long="$data/$(printf 'a%.0s' {1..300})"
unchecked=(
  "$data/loop/cubetiles|Too many levels of symbolic links"
  "$long|File name too long"
)
if [ "$(id -u)" != 0 ]; then
  mkdir -p "$data/locked" && chmod 000 "$data/locked"
  unchecked+=("$data/locked/cubetiles|Permission denied")
else
  echo "skip a parent folder that cannot be read: root reads every folder (the loop stands in)"
fi
game_warns() {  # game_warns NAME REASON -- command...: runs, and one warning line says why
  local name=$1 reason=$2
  shift 3
  local err status
  err=$(timeout 60 "$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" != 0 ] || [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] ||
    [[ "$err" != "warning: settings: records will not be kept: "*"$reason"* ]]; then
    echo "FAIL $name: status $status (want 0), stderr:"
    printf '  %s\n' "$err"
    echo "  want one warning line with: $reason"
    fails=$((fails + 1))
  else
    echo "ok   $name"
    passes=$((passes + 1))
  fi
}
for c in "${unchecked[@]}"; do
  dir=${c%%|*} reason=${c#*|}
  for cmd in "list" "get SelSound" "set SelSound 1 --int" "delete SelSound"; do
    # shellcheck disable=SC2086
    store_fails "$cmd in ${dir#"$data/"}" "$dir" "$reason" -- "$bin" settings $cmd --data-dir "$dir"
  done
  store_fails "bot in ${dir#"$data/"}" "$dir" "$reason" -- \
    "$bin" bot --play-scene --modern --group 2 --index 0 --data-dir "$dir"
  game_warns "the game in ${dir#"$data/"}" "$reason" -- "$bin" --headless --frames 30 --data-dir "$dir"
done
game_warns "the game with a home it cannot look into" "Too many levels of symbolic links" -- \
  env HOME="$data/loop" XDG_DATA_HOME= "$bin" --headless --frames 30
[ -d "$data/locked" ] && chmod 700 "$data/locked"

# An empty folder name would be the default store: refused.
for cmd in "settings list" "--headless --frames 1" "bot --play-scene --modern --group 2 --index 0"; do
  # shellcheck disable=SC2086
  store_fails "$cmd --data-dir \"\"" "$data/none" '--data-dir "" names no folder' -- "$bin" $cmd --data-dir ""
done

# The float range's ends are stored and read back as they are; the store stays whole.
mkdir -p "$data/floats"
check "set FLT_MAX" 0 '' -- "$bin" settings set big 3.4028235e38 --float --data-dir "$data/floats"
check "set -FLT_MAX" 0 '' -- "$bin" settings set low -3.4028235e38 --float --data-dir "$data/floats"
check "FLT_MAX reads back" 0 '{"big":{"float":3.4028235e+38},"low":{"float":-3.4028235e+38}}' -- \
  "$bin" settings list --data-dir "$data/floats"
check "FLT_MAX gets back" 0 '3.4028235e+38' -- "$bin" settings get big --data-dir "$data/floats"

# Only a regular file is read: a link to an endless device, a FIFO and a file past the 16 MB cap
# are refused at once and left as they are; the game runs on defaults.
mkdir -p "$data/zero" "$data/fifo" "$data/huge"
ln -s /dev/zero "$data/zero/settings.json"
mkfifo "$data/fifo/settings.json"
{ printf '{"SelSound":{"int":1}'; head -c 17000000 /dev/zero | tr '\0' ' '; printf '}'; } > "$data/huge/settings.json"
huge_sum=$(md5sum < "$data/huge/settings.json")
for c in "zero|not a regular file" "fifo|not a regular file" "huge|larger than 16 MB"; do
  dir="$data/${c%%|*}" reason=${c#*|}
  err=$(timeout 20 "$bin" settings list --data-dir "$dir" 2>&1 >/dev/null)
  status=$?
  if [ "$status" = 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && [[ "$err" == *"$reason"* ]]; then
    echo "ok   list refuses the ${c%%|*} store"; passes=$((passes + 1))
  else
    echo "FAIL list on the ${c%%|*} store: status $status (want 2): $err"; fails=$((fails + 1))
  fi
  game_warns "the game on the ${c%%|*} store" "$reason" -- "$bin" --headless --frames 30 --data-dir "$dir"
done
if [ -L "$data/zero/settings.json" ] && [ -p "$data/fifo/settings.json" ] &&
  [ "$(md5sum < "$data/huge/settings.json")" = "$huge_sum" ] && ! ls "$data"/{zero,fifo,huge} | grep -q damaged; then
  echo "ok   the refused stores are left as they were"; passes=$((passes + 1))
else
  echo "FAIL a refused store was changed or set aside"; fails=$((fails + 1))
fi

# A link to a damaged store: the file it names is set aside beside it, the link stays and the
# next write goes through it. A write keeps the file's mode.
mkdir -p "$data/dlink" "$data/dreal"
printf 'not json' > "$data/dreal/records.json"
ln -s ../dreal/records.json "$data/dlink/settings.json"
check "list a linked damaged store" 0 '{}' -- "$bin" settings list --data-dir "$data/dlink"
check "set through the kept link" 0 '' -- "$bin" settings set SelStyle 2 --int --data-dir "$data/dlink"
if [ -L "$data/dlink/settings.json" ] && [ "$(cat "$data/dreal/records.json")" = '{"SelStyle":{"int":2}}' ] &&
  [ "$(cat "$data"/dreal/records.json.damaged-*)" = 'not json' ]; then
  echo "ok   the damaged file behind a link is set aside beside it"; passes=$((passes + 1))
else
  echo "FAIL the link to a damaged store: $(ls -l "$data/dlink" "$data/dreal")"; fails=$((fails + 1))
fi
seed_store "$data/private" && chmod 600 "$data/private/settings.json"
check "set in a private store" 0 '' -- "$bin" settings set SelStyle 2 --int --data-dir "$data/private"
if [ "$(stat -c %a "$data/private/settings.json")" = 600 ]; then
  echo "ok   a write keeps the mode 600"; passes=$((passes + 1))
else
  echo "FAIL a write made the store $(stat -c %a "$data/private/settings.json")"; fails=$((fails + 1))
fi
mkdir -p "$data/nul"
printf '{"SelSound":{"int":1}}\0,"Lost":{"int":2}}' > "$data/nul/settings.json"
check "a store with a NUL is damaged" 0 '{}' -- "$bin" settings list --data-dir "$data/nul"
ls "$data/nul" | grep -q '^settings.json.damaged-' && passes=$((passes + 1)) ||
  { echo "FAIL a store with a NUL was not set aside"; fails=$((fails + 1)); }

# Every resource the game names resolves: the art's list of named paths, every manifest entry
# and the board's path all come back from the registry, and every file they name exists.
assets_out=$("$bin" assets 2>/dev/null)
if (cd "$(dirname "$0")/../.." && printf '%s' "$assets_out" | /usr/bin/python3 -c '
import json, os, sys
sys.path.insert(0, "tools/art")
import build
registered = set(json.load(sys.stdin))
manifest = json.load(open("assets/manifest.json"))
wanted = set(build.REQUIRED) | set(manifest) | {"Paths/PathStart"}
missing = sorted(wanted - registered)
files = sorted(e["file"] for e in manifest.values() if not os.path.isfile(os.path.join("assets", e["file"])))
if missing or files:
    print("unresolved:", missing[:10], "missing files:", files[:10])
    sys.exit(1)
'); then
  echo "ok   assets resolve"
  passes=$((passes + 1))
else
  echo "FAIL assets resolve"
  fails=$((fails + 1))
fi

# A level of the play scene from the command line; a level that does not exist is refused.
check "play a level headless" 0 '' -- "$bin" --scene MainGame --group 1 --index 3 --style 2 --headless --frames 30 --data-dir "$data"
check "play a Modern level" 0 '' -- "$bin" --scene MainGame --modern --group 2 --index 0 --headless --frames 30 --data-dir "$data"
check "play refuses an unknown group" 2 '' -- "$bin" --scene MainGame --group 5 --index 0 --headless --frames 1
check "play refuses an index past the group" 2 '' -- "$bin" --scene MainGame --modern --group 0 --index 100000 --headless --frames 1
check "play refuses Modern Innovate" 2 '' -- "$bin" --scene MainGame --modern --innovate --headless --frames 1
check "play refuses an unknown theme" 2 '' -- "$bin" --scene MainGame --style 4 --headless --frames 1
check "play a random-tile level" 0 '' -- "$bin" --scene MainGame --random-tile --index 49 --headless --frames 30 --data-dir "$data"
check "play refuses a challenge level past the map" 2 '' -- "$bin" --scene MainGame --challenge --index 100 --headless --frames 1
check "play refuses both page families" 2 '' -- "$bin" --scene MainGame --challenge --random-tile --headless --frames 1
check "level options belong to MainGame" 2 '' -- "$bin" --scene Demo260 --group 1 --headless --frames 1
check "bot play-scene refuses --all" 2 '' -- "$bin" bot --play-scene --all

# The bot clears a level in the real scene and the record lands in the store like a player's.
bot_dir="$data/bot"
bot_out=$("$bin" bot --play-scene --modern --group 2 --index 0 --data-dir "$bot_dir" 2>/dev/null)
bot_status=$?
if [ "$bot_status" = 0 ] && printf '%s' "$bot_out" | /usr/bin/python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
stored = json.load(open(sys.argv[1] + "/settings.json"))
ok = (r["cleared"] and r["family"] == "modern" and r["matches"] * 2 == r["tiles"]
      and r["recordCount"] == 1 and stored["RecordCountM2_0"]["int"] == 1 and r["stored"] is True
      and abs(stored["RecordTimeM2_0"]["float"] - r["recordTime"]) < 0.001 and 5 < r["recordTime"] < r["seconds"])
sys.exit(0 if ok else 1)
' "$bot_dir"; then
  echo "ok   bot play-scene stores the record"
  passes=$((passes + 1))
else
  echo "FAIL bot play-scene stores the record: status $bot_status, $bot_out"
  fails=$((fails + 1))
fi

# A refused command line: a status other than 0, nothing on stdout, and a message that says why.
refuses() {  # refuses NAME REASON -- command...
  local name=$1 reason=$2
  shift 3
  local out err status
  err=$("$@" 2>&1 >"$data/refused.out")
  status=$?
  out=$(cat "$data/refused.out")
  if [ "$status" = 0 ] || [ -n "$out" ] || [[ "$err" != *"$reason"* ]]; then
    echo "FAIL $name: status $status, stdout: $out"
    printf '  stderr: %s\n' "$err"
    echo "  want a failure that says: $reason"
    fails=$((fails + 1))
  else
    echo "ok   $name"
    passes=$((passes + 1))
  fi
}

# A command line the program cannot take: status 2 (never CLI11's own codes), nothing on stdout,
# one line on stderr that says why, with ranges in plain numbers.
usage_error() {  # usage_error NAME REASON -- command...
  local name=$1 reason=$2
  shift 3
  local out err status
  err=$("$@" 2>&1 >"$data/usage.out")
  status=$?
  out=$(cat "$data/usage.out")
  if [ "$status" != 2 ] || [ -n "$out" ] || [ "$(printf '%s\n' "$err" | wc -l)" != 1 ] ||
    [[ "$err" != *"$reason"* ]]; then
    echo "FAIL $name: status $status (want 2), stdout: $out"
    printf '  stderr: %s\n' "$err"
    echo "  want one line that says: $reason"
    fails=$((fails + 1))
  else
    echo "ok   $name"
    passes=$((passes + 1))
  fi
}
u64max=18446744073709551615
while IFS='|' read -r reason args; do
  # shellcheck disable=SC2086
  usage_error "usage: $args" "$reason" -- "$bin" $args
done <<CASES
--frames: "-1" is not a whole number from 0 to 2147483647|--headless --frames -1
--frames: "2147483648" is not a whole number from 0 to 2147483647|--headless --frames 2147483648
--seed: "-5" is not a whole number from 0 to $u64max|--headless --frames 1 --seed -5
--seed: "99999999999999999999" is not a whole number from 0 to $u64max|--headless --frames 1 --seed 99999999999999999999
--seed: "1.5" is not a whole number|--headless --frames 1 --seed 1.5
--seed: "-5" is not a whole number from 0 to $u64max|bot --group 0 --index 0 --seed -5
--seed: "18446744073709551616" is not a whole number|bot --group 0 --index 0 --seed 18446744073709551616
--group: "x" is not a whole number|--headless --frames 1 --group x
--page: "99999999999" is not a whole number|--headless --frames 1 --scene LevelRand --page 99999999999
--index: "-1" is not a whole number from 0 to 2147483647|bot --group 0 --index -1
--group: "9" is not a whole number from 0 to 4|bot --group 9 --index 0
--style: "4" is not a whole number from 0 to 3|bot --group 0 --index 0 --style 4
--theme: "4" is not a whole number from 0 to 3|bot --from-launch --group 0 --index 0 --theme 4
--frames: "0" is not a whole number from 1 to 2147483647|bench frame --frames 0
--warmup: "-1" is not a whole number from 0 to 2147483647|bench frame --warmup -1
--slot: "99999999999" is not a whole number|level show --table LevelTable0 --slot 99999999999
The following argument was not expected: --bogus|--headless --frames 1 --bogus
A subcommand is required|bench
KEY is required|settings get
--consent: 'maybe' is not one of required, not-required|--headless --frames 1 --consent maybe
--answer: maybe not in {accept,decline,late,withdraw}|bot --from-launch --group 0 --index 0 --answer maybe
CASES
project_version=$(sed -nE 's/^project\(cubetiles VERSION ([0-9.]+).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
check "--version prints the project's version" 0 "cubetiles $project_version" -- "$bin" --version
[ -n "$project_version" ] || { echo "FAIL no project version in CMakeLists.txt"; fails=$((fails + 1)); }

# A scripted input that cannot be a script is refused with the reason, and never thrown.
mkdir -p "$data/inputs"
truncate -s $((16 * 1024 * 1024 + 1)) "$data/inputs/huge"
printf '0 move 1 2\n1 wheel 1 2\n' >"$data/inputs/extra"
while IFS='|' read -r name reason; do
  usage_error "--input $name" "$reason" -- "$bin" --headless --frames 1 --input "$data/inputs/$name" --data-dir "$data/inputs"
done <<CASES
|cannot read $data/inputs/: it is a folder
missing|cannot read $data/inputs/missing: No such file or directory
huge|cannot read $data/inputs/huge: larger than 16777216 bytes (16 MiB)
extra|$data/inputs/extra: line 2: "2" after a complete wheel line
CASES

# Window sizes, wherever a command takes them: 16 to 16384 pixels, said plainly.
size_reason="a screen size is 16 to 16384 pixels, not"
for value in 0 15 16385 99999 -1 12x 1e3; do
  for cmd in "--headless --frames 1" "bot --play-scene --modern --group 2 --index 0" "bench frame --frames 1"; do
    for side in --width --height; do
      # shellcheck disable=SC2086
      refuses "$cmd $side $value" "$side: $size_reason $value" -- "$bin" $cmd $side "$value" --data-dir "$data/sizes"
    done
  done
done
check "the smallest screen plays" 0 '' -- "$bin" --scene MainGame --headless --frames 2 --width 16 --height 16 --data-dir "$data/sizes"
# The language: en or zh, nothing else.
check "--lang zh plays" 0 '' -- "$bin" --headless --frames 2 --lang zh --data-dir "$data/sizes"
refuses "--lang fr" '--lang takes en or zh, not "fr"' -- "$bin" --headless --frames 1 --lang fr --data-dir "$data/sizes"
refuses "the board bot has no screen" "give them with --play-scene" -- "$bin" bot --group 0 --index 0 --width 600

# Solvable deals: the board bot deals with a known order and clears by it; the scenes' bots deal
# as the stored setting says, so --solvable is refused there; bench deal times the dealer over
# every play of bot --all.
refuses "bot --solvable is the board bot's" "--solvable is the board bot's" -- \
  "$bin" bot --solvable --play-scene --group 0 --index 0 --data-dir "$data/solvable"
solvable_out=$("$bin" bot --solvable --innovate --group 3 --index 2 --seed 9 2>/dev/null)
solvable_status=$?
deal_out=$("$bin" bench deal --repeat 3 --seed 4 2>/dev/null)
deal_status=$?
if [ "$solvable_status" = 0 ] && [ "$deal_status" = 0 ] && /usr/bin/python3 -c '
import json, sys
r, d = json.loads(sys.argv[1]), json.loads(sys.argv[2])
ok = (r["cleared"] and r["dealt"] == "solvable" and r["autoReshuffles"] == 0 and r["targetedSwaps"] == 0
      and r["matches"] * 2 == r["tiles"])
ok = ok and d["all"]["plays"] == 2736 and d["all"]["fallbacks"] == 0 and d["all"]["median_ms"] > 0
ok = ok and sorted(d["families"]) == ["challenge", "classic", "innovate", "modern", "random-tile"]
ok = ok and sum(f["plays"] for f in d["families"].values()) == 2736
ok = ok and d["largest"]["tiles"] == 260 and d["largest"]["classic"]["plays"] == 3
ok = ok and all(d["largest"][k]["worst_ms"] >= d["largest"][k]["median_ms"] for k in ("classic", "innovate"))
sys.exit(0 if ok else 1)
' "$solvable_out" "$deal_out"; then
  echo "ok   bot --solvable and bench deal"
  passes=$((passes + 1))
else
  echo "FAIL bot --solvable and bench deal: status $solvable_status / $deal_status"
  echo "  bot: $solvable_out"
  echo "  bench: ${deal_out:0:400}"
  fails=$((fails + 1))
fi

# A screenshot that cannot be written is refused before any frame runs (no window needed).
mkdir -p "$data/shots"
printf 'x' > "$data/shots/plain"
shot_cases=(
  "$data/shots/missing/out.png|no folder $data/shots/missing"
  "$data/shots|it is a folder"
  "$data/shots/plain/out.png|$data/shots/plain is not a folder"
)
for c in "${shot_cases[@]}"; do
  refuses "screenshot ${c%%|*}" "cannot write the screenshot ${c%%|*}: ${c#*|}" -- \
    "$bin" --frames 3 --screenshot "${c%%|*}"
done

# Placeholder slots keep the tables' length and are no levels.
show_cases=(
  "--group 0 --index 0|false"
  "--group 0 --index 147|false"
  "--group 0 --index 148|true"
  "--table LevelTable0 --slot 9|false"
  "--table LevelTable0 --slot 10|true"
  "--modern --group 2 --index 0|false"
  "--challenge --index 99|false"
  "--random-tile --index 49|false"
)
for c in "${show_cases[@]}"; do
  # shellcheck disable=SC2086
  got=$("$bin" level show ${c%%|*} 2>/dev/null | /usr/bin/python3 -c '
import json, sys
j = json.loads(sys.stdin.read())
print(str(j["placeholder"]).lower() if (j["string"] == "z") == j["placeholder"] else "inconsistent")')
  if [ "$got" = "${c#*|}" ]; then
    echo "ok   level show ${c%%|*} placeholder $got"; passes=$((passes + 1))
  else
    echo "FAIL level show ${c%%|*}: placeholder $got, want ${c#*|}"; fails=$((fails + 1))
  fi
done

check "show refuses a challenge level past the map" 2 '{"error":"challenge levels are 0 to 99"}' -- \
  "$bin" level show --challenge --index 100
check "show refuses a random-tile level past the page" 2 '{"error":"random-tile levels are 0 to 49"}' -- \
  "$bin" level show --random-tile --index -1

# The web server's port belongs to --web and is a port; both are refused before anything builds.
play_script="$(dirname "$0")/../../play"
refuses "play --port without --web" "give it with --web" -- "$play_script" --port 8000
for port in 0 65536 80x ""; do
  refuses "play --web --port '$port'" "--port takes a port number from 1 to 65535, not \"$port\"" -- \
    "$play_script" --web --port "$port" --build-only
done

# What the bot records replays as the same game through the program's own --input: the same
# record stored. Recorded on a landscape screen, the replay takes the screen from the file; a
# replay on another screen is warned about.
replay_level=(--modern --group 2 --index 0 --seed 4)
for size in "540 960" "1280 800"; do
  rec="$data/replay-${size/ /x}"
  mkdir -p "$rec"
  # shellcheck disable=SC2086
  set -- $size
  bot_json=$("$bin" bot --play-scene "${replay_level[@]}" --width "$1" --height "$2" \
    --record-input "$rec/input" --data-dir "$rec/bot" 2>/dev/null)
  frames=$(printf '%s' "$bot_json" | /usr/bin/python3 -c 'import json, sys; print(json.loads(sys.stdin.read())["frames"])')
  replay_err=$("$bin" --headless --scene MainGame "${replay_level[@]}" --frames "$frames" \
    --input "$rec/input" --data-dir "$rec/replay" 2>&1 >/dev/null)
  if grep -qx "screen $1 $2" "$rec/input" && [ -s "$rec/bot/settings.json" ] &&
    cmp -s "$rec/bot/settings.json" "$rec/replay/settings.json" && [[ "$replay_err" != *"recorded on"* ]]; then
    echo "ok   replay on $1 x $2 stores the bot's record"; passes=$((passes + 1))
  else
    echo "FAIL replay on $1 x $2: bot $(cat "$rec/bot/settings.json" 2>/dev/null), replay $(cat "$rec/replay/settings.json" 2>/dev/null)"
    printf '  %s\n' "$replay_err"
    fails=$((fails + 1))
  fi
done
# By keys alone: the recording holds key lines only (no move, down, up, wheel or touch) and the
# program's replay of it stores the bot's record.
keys_level=(--group 0 --index 0 --seed 3)
rec="$data/replay-keys"
mkdir -p "$rec"
bot_json=$("$bin" bot --play-scene --keys-only "${keys_level[@]}" --record-input "$rec/input" \
  --data-dir "$rec/bot" 2>/dev/null)
frames=$(printf '%s' "$bot_json" | /usr/bin/python3 -c 'import json, sys; print(json.loads(sys.stdin.read())["frames"])')
"$bin" --headless --scene MainGame "${keys_level[@]}" --frames "$frames" --input "$rec/input" \
  --data-dir "$rec/replay" 2>/dev/null >/dev/null
others=$(grep -v -e '^#' -e '^screen ' -e ' key ' -e ' press ' "$rec/input" | wc -l)
if [ "$others" = 0 ] && grep -q ' press Tab' "$rec/input" && [ -s "$rec/bot/settings.json" ] &&
  cmp -s "$rec/bot/settings.json" "$rec/replay/settings.json"; then
  echo "ok   a keys-only recording holds key lines alone and replays to the bot's record"; passes=$((passes + 1))
else
  echo "FAIL keys-only recording: $others other lines; bot $(cat "$rec/bot/settings.json" 2>/dev/null), replay $(cat "$rec/replay/settings.json" 2>/dev/null)"
  fails=$((fails + 1))
fi
check "keys-only plays a scene" 2 '' -- "$bin" bot --keys-only --group 0 --index 0
other_err=$("$bin" --headless --scene MainGame "${replay_level[@]}" --frames 5 --width 540 --height 960 \
  --input "$data/replay-1280x800/input" --data-dir "$data/replay-other" 2>&1 >/dev/null)
if [[ "$other_err" == *"was recorded on a 1280 x 800 screen"* ]]; then
  echo "ok   a replay on another screen is warned about"; passes=$((passes + 1))
else
  echo "FAIL a replay on another screen is not warned about: $other_err"; fails=$((fails + 1))
fi

# The level pages from the command line, and a level played from its page and back.
check "open a Classic page" 0 '' -- "$bin" --scene Level --group 1 --page 14 --headless --frames 30 --data-dir "$data"
check "open an Innovate page" 0 '' -- "$bin" --scene Level --innovate --group 4 --page 44 --style 3 --headless --frames 30 --data-dir "$data"
check "open a Modern page" 0 '' -- "$bin" --scene LevelModern --group 2 --headless --frames 30 --data-dir "$data"
check "page refuses a page past the group" 2 '' -- "$bin" --scene Level --group 0 --page 37 --headless --frames 1
check "page refuses an unknown Modern group" 2 '' -- "$bin" --scene LevelModern --group 3 --headless --frames 1
check "page refuses a level index" 2 '' -- "$bin" --scene Level --index 3 --headless --frames 1
check "--page belongs to a page" 2 '' -- "$bin" --scene MainGame --page 2 --headless --frames 1
check "open the random-tile page at its last page" 0 '' -- "$bin" --scene LevelRand --page 5 --headless --frames 30 --data-dir "$data"
check "open the challenge map at its last page" 0 '' -- "$bin" --scene LevelChallenge --page 4 --headless --frames 30 --data-dir "$data"
check "the random-tile page has six pages" 2 '' -- "$bin" --scene LevelRand --page 6 --headless --frames 1
check "the challenge map has five pages" 2 '' -- "$bin" --scene LevelChallenge --page 5 --headless --frames 1
# The page families' levels are checked against their own counts, and each is a family alone.
while IFS='|' read -r name reason args; do
  # shellcheck disable=SC2086
  check "bot $name exits 2" 2 '' -- "$bin" bot $args
  # shellcheck disable=SC2086
  refuses "bot $name says why" "$reason" -- "$bin" bot $args
done <<'CASES'
challenge past its last level|challenge levels are --index 0 to 99, not 100|--challenge --index 100
random tile past its last level|random-tile levels are --index 0 to 49, not 50|--random-tile --index 50
challenge and random tile together|families of their own|--challenge --random-tile --index 0
challenge and Modern together|families of their own|--challenge --modern --index 0
random tile with --all|without --all|--random-tile --all
random tile in the play scene past its last level|not 50|--random-tile --index 50 --play-scene
CASES

check "bot level-page refuses a missing level" 2 '' -- "$bin" bot --level-page --group 0 --index 148
page_out=$("$bin" bot --level-page --group 1 --index 57 --data-dir "$bot_dir/page" 2>/dev/null)
page_status=$?
if [ "$page_status" = 0 ] && printf '%s' "$page_out" | /usr/bin/python3 -c '
import json, sys
r = json.loads(sys.stdin.read())
t = round(r["recordTime"] * 1000) // 1000
ok = (r["cleared"] and r["page"] == 14 and r["recordCount"] == 1
      and r["label"] == "Level 2-58\nbest %02d:%02d, 1 clear" % (t // 60, t % 60))
sys.exit(0 if ok else 1)
'; then
  echo "ok   bot level-page comes back to the page with the record"
  passes=$((passes + 1))
else
  echo "FAIL bot level-page comes back to the page with the record: status $page_status, $page_out"
  fails=$((fails + 1))
fi

# A data folder that reads but cannot be written: the bots say "stored": false and the file keeps
# what it had; the game warns once.
seed_store "$data/ro-bot"
ro_ok=0 ro_reason="Read-only file system"
if mounted "$data/ro-bot" --bind -o ro "$data/ro-bot"; then
  ro_ok=1
elif [ "$(id -u)" != 0 ]; then
  chmod 555 "$data/ro-bot" && ro_ok=1 ro_reason="Permission denied"
fi
if [ "$ro_ok" = 1 ]; then
  for args in "--play-scene --modern --group 2 --index 0" "--level-page --group 1 --index 57"; do
    # shellcheck disable=SC2086
    out=$("$bin" bot $args --data-dir "$data/ro-bot" 2>/dev/null)
    if printf '%s' "$out" | /usr/bin/python3 -c 'import json, sys; r = json.loads(sys.stdin.read()); sys.exit(0 if r["cleared"] and r["stored"] is False else 1)' &&
      [ "$(cat "$data/ro-bot/settings.json")" = '{"SelSound":{"int":1}}' ]; then
      echo "ok   bot ${args%% *} on a read-only folder says not stored"; passes=$((passes + 1))
    else
      echo "FAIL bot ${args%% *} on a read-only folder: $out"; fails=$((fails + 1))
    fi
  done
  game_warns "the game on a read-only folder" "$ro_reason" -- \
    "$bin" --headless --frames 30 --data-dir "$data/ro-bot"
  cleanup_mounts
  chmod 755 "$data/ro-bot"
fi

# A player's run prints nothing but what they can act on; --verbose adds the diagnostic lines.
quiet() {  # quiet NAME -- command...
  local name=$1
  shift 2
  local err verbose
  err=$("$@" --data-dir "$data/quiet-$name" 2>&1 >/dev/null)
  verbose=$("$@" --data-dir "$data/quiet-$name-v" --verbose 2>&1 >/dev/null)
  if [ -n "$err" ]; then
    echo "FAIL quiet $name: printed without --verbose:"
    printf '  %s\n' "$err"
    fails=$((fails + 1))
  elif [ -z "$verbose" ]; then
    echo "FAIL quiet $name: --verbose printed nothing"
    fails=$((fails + 1))
  else
    echo "ok   quiet $name"
    passes=$((passes + 1))
  fi
  printf '%s\n' "$verbose" >"$data/quiet-$name.log"
}
quiet launch -- "$bin" --headless --frames 540
quiet level -- "$bin" --scene MainGame --group 0 --index 0 --headless --frames 200
for line in "A2 False" "Banner view paid 0 USD." "Requesting Rewarded ad."; do
  grep -qxF "$line" "$data/quiet-launch.log" && passes=$((passes + 1)) ||
    { echo "FAIL --verbose: no \"$line\" in the launch"; fails=$((fails + 1)); }
done
grep -qxF "Start0 0" "$data/quiet-level.log" && passes=$((passes + 1)) ||
  { echo "FAIL --verbose: no \"Start0 0\" in the level"; fails=$((fails + 1)); }

# The UI dump after the last frame, headless, of a screen a script resized on the way: the
# scene, the new screen, the language, and buttons placed on it.
printf '# turned\n30 resize 960 540\n' >"$data/turn.txt"
"$bin" --headless --scene Menu --width 540 --height 960 --frames 60 --input "$data/turn.txt" \
  --dump-ui "$data/ui.json" --data-dir "$data/dump" --lang zh 2>/dev/null
dump=$(cat "$data/ui.json" 2>/dev/null)
for want in '{"scene":"Menu","screen":[960,540],"lang":"zh","elements":[' \
  '"path":"MenuGroup/Canvas/MainMenu/PbStandard","kind":"button","rect":[' '"lang":"zh","sprite":"'; do
  case "$dump" in
  *"$want"*) passes=$((passes + 1)) ;;
  *) echo "FAIL --dump-ui: no '$want' in: ${dump:0:300}"; fails=$((fails + 1)) ;;
  esac
done
check "dump-ui needs frames" 2 '' -- "$bin" --headless --dump-ui "$data/ui2.json"
check "dump-ui refuses a folder" 2 '' -- "$bin" --headless --frames 1 --dump-ui "$data"
check "resize needs a size" 2 '' -- "$bin" --headless --frames 1 --input <(printf '3 resize 320\n')

echo "$passes passed, $fails failed"
[ "$fails" -eq 0 ]
