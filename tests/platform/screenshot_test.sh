#!/usr/bin/env bash
# A real window under Xvfb (Mesa llvmpipe): the game's first scene, the play scene on the first
# Classic level, must draw its stack, and a scripted drag must turn it.
# Then the largest level must draw each object once.
# Usage: screenshot_test.sh CUBETILES PNG_CHECK OUT_DIR
set -euo pipefail
bin=$1 check=$2 out=$3
mkdir -p "$out"
rm -f "$out"/*.png
cat > "$out/drag.txt" <<'INPUT'
# once the run has started (frame 158): drag a third of the screen to the right on the empty
# backdrop, then wheel in two notches
200 move 100 500
201 down 100 500
INPUT
for f in $(seq 202 2 230); do echo "$f move $((100 + (f - 200) * 6)) 500" >> "$out/drag.txt"; done
echo "232 up 280 500" >> "$out/drag.txt"
echo "234 wheel 2" >> "$out/drag.txt"

# Runs a command on a virtual screen and gives its own status: xvfb-run's can be its own (a
# failed clean-up of its temporary folder on a busy machine).
on_screen() {  # on_screen WxH COMMAND...
  local size=$1 status_file status
  shift
  status_file=$(mktemp)
  xvfb-run -a -s "-screen 0 ${size}x24" sh -c '"$@"; echo $? >"$0"' "$status_file" "$@"
  status=$(cat "$status_file")
  rm -f "$status_file"
  return "${status:-125}"
}

shoot() {  # shoot NAME [args...]
  local name=$1
  shift
  on_screen 1024x1024 "$bin" --scene MainGame --frames 260 --width 540 --height 960 --data-dir "$out/data" \
    --screenshot "$out/$name.png" "$@" > "$out/$name.log" 2>&1 || { cat "$out/$name.log"; exit 1; }
  [ -s "$out/$name.png" ] || { echo "no screenshot written"; cat "$out/$name.log"; exit 1; }
}
shoot still
shoot dragged --input "$out/drag.txt"
"$check" "$out/still.png" 540 960
"$check" "$out/dragged.png" 540 960
"$check" --differ "$out/still.png" "$out/dragged.png" 0.05
# With no size given the window fits the screen it opens on: 540 x 960 on a 1280 x 800 screen
# opens at 90 % of its height, the same aspect.
on_screen 1280x800 "$bin" --scene MainGame --frames 260 --data-dir "$out/data" \
  --screenshot "$out/fitted.png" > "$out/fitted.log" 2>&1 || { cat "$out/fitted.log"; exit 1; }
"$check" "$out/fitted.png" 405 720
# A file that cannot be made where the folder looked fine (nothing can be created in /proc): the
# run still ends with status 1 and the reason.
status=0
on_screen 1024x1024 "$bin" --scene MainGame --frames 2 --data-dir "$out/data" \
  --screenshot /proc/cubetiles-shot.png > "$out/unwritable.log" 2>&1 || status=$?
if [ "$status" != 1 ] || ! grep -q "screenshot: cannot write /proc/cubetiles-shot.png: No such file or directory" "$out/unwritable.log"; then
  echo "a screenshot that could not be written: status $status (want 1)"
  cat "$out/unwritable.log"
  exit 1
fi
# A file that takes the open but not the bytes (a full disk; /dev/full takes none): the write or
# the close fails, and the run ends with status 1 and the reason, not a screenshot said written.
status=0
on_screen 1024x1024 "$bin" --scene MainGame --frames 2 --data-dir "$out/data" \
  --screenshot /dev/full > "$out/full.log" 2>&1 || status=$?
if [ "$status" != 1 ] || ! grep -q "screenshot: cannot write /dev/full: No space left on device" "$out/full.log"; then
  echo "a screenshot onto a full disk: status $status (want 1)"
  cat "$out/full.log"
  exit 1
fi
# Each camera draws only its own layers: the frame draws every object once, not once per camera.
on_screen 1024x1024 "$bin" bench render --scene MainGame --group 0 --index 71 \
  --frames 2 --warmup 30 > "$out/bench.json" 2> "$out/bench.log" || { cat "$out/bench.log"; exit 1; }
python3 - "$out/bench.json" <<'CHECK'
import json, sys
j = json.loads(open(sys.argv[1]).read().splitlines()[-1])
assert j["cameras"] == 2, j
assert j["tiles"] > 0, j
assert j["instances"] == j["drawables"], f"{j['instances']} instances drawn for {j['drawables']} objects"
CHECK
# Both looks in one run, block by block: --frames of each, and the one-colour program compiled.
on_screen 1024x1024 "$bin" bench render --scene MainGame --group 0 --index 71 --against-floor \
  --frames 40 --warmup 7 > "$out/against.json" 2> "$out/against.log" || { cat "$out/against.log"; exit 1; }
python3 - "$out/against.json" <<'CHECK'
import json, sys
j = json.loads(open(sys.argv[1]).read().splitlines()[-1])
assert j["mode"] == "render-against-floor" and j["programs"] == 3, j
assert j["frames"] == 40 and j["floor_frames"] == 40, j
assert j["median_ms"] > 0 and j["floor_median_ms"] > 0, j
assert abs(j["ratio_to_floor"] - j["median_ms"] / j["floor_median_ms"]) < 1e-9, j
CHECK
# Pictures are kept at the size the screen shows them: the menu on a window of twice the size
# holds more texture bytes, no picture is stored larger than the larger window needs, and only
# the programs in use are compiled (the one-colour one only for --floor).
for size in "540 960" "1080 1920"; do
  set -- $size
  xvfb-run -a -s "-screen 0 2048x2048x24" "$bin" bench render --scene Menu --width "$1" --height "$2" \
    --frames 2 --warmup 20 > "$out/menu_$1.json" 2> "$out/menu_$1.log" || { cat "$out/menu_$1.log"; exit 1; }
done
xvfb-run -a -s "-screen 0 1024x1024x24" "$bin" bench render --scene Menu --floor --frames 2 --warmup 5 \
  > "$out/menu_floor.json" 2> "$out/menu_floor.log" || { cat "$out/menu_floor.log"; exit 1; }
python3 - "$out/menu_540.json" "$out/menu_1080.json" "$out/menu_floor.json" <<'CHECK'
import json, sys
small, large, floor = (json.loads(open(p).read().splitlines()[-1]) for p in sys.argv[1:])
assert small["programs"] == 2 and large["programs"] == 2, (small, large)
assert floor["programs"] == 3, floor
assert 0 < small["texture_bytes"] < 0.6 * large["texture_bytes"], (small, large)
assert small["textures"] == large["textures"], (small, large)
CHECK
echo "screenshots in $out"
