#!/usr/bin/env bash
# A real window under Xvfb with a damaged font in a copy of the assets: the program refuses it,
# naming the file, with status 2, however it is damaged; the intact copy still draws.
# Usage: damaged_font_test.sh CUBETILES SOURCE_DIR OUT_DIR
set -u
bin=$1 src=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
cp -r "$src/assets" "$out/assets"
font="$out/assets/fonts/DejaVuSans-Bold.ttf"
cp "$font" "$out/intact.ttf"
size=$(stat -c %s "$out/intact.ttf")
fails=0
run() {  # run NAME: the play scene for two frames on the copy; the program's own status
  rm -f "$out/status"
  # The program's status through a file: xvfb-run's own cleanup may fail on a busy machine.
  CT_ASSETS_DIR="$out/assets" xvfb-run -a -s "-screen 0 1024x1024x24" sh -c '"$@"; echo $? >"$0"' \
    "$out/status" "$bin" --scene MainGame --frames 2 --data-dir "$out/data" >"$out/$1.log" 2>&1
  return "$(cat "$out/status" 2>/dev/null || echo 125)"
}
# Each case makes the damaged file from the intact one (python, on bytes) and names what the
# refusal must say. Table records start at byte 12, 16 bytes each: tag, checksum, offset, length.
while IFS='|' read -r name reason damage; do
  python3 - "$out/intact.ttf" "$font" <<PY
import struct, sys
d = bytearray(open(sys.argv[1], "rb").read())
def record(tag):
    for i in range(struct.unpack(">H", d[4:6])[0]):
        if d[12 + 16 * i:16 + 16 * i] == tag:
            return 12 + 16 * i
$damage
open(sys.argv[2], "wb").write(d)
PY
  run "$name"
  status=$?
  if [ "$status" != 2 ] || ! grep -q "the font $font cannot be used: .*$reason" "$out/$name.log"; then
    echo "FAIL $name: status $status (want 2 and \"$reason\")"
    sed 's/^/  /' "$out/$name.log" | head -20
    fails=$((fails + 1))
  else
    echo "ok   $name"
  fi
done <<CASES
cut in half|runs past the end of the file|d = d[:len(d) // 2]
cut to its directory|runs past the end of the file|d = d[:200]
cut to 11 bytes|shorter than a font's header|d = d[:11]
empty|shorter than a font's header|d = d[:0]
glyf moved past the end|"glyf"|r = record(b"glyf"); d[r + 8:r + 12] = struct.pack(">I", len(d) - 8)
loca past glyf|lies past its "glyf"|r = record(b"loca"); o = struct.unpack(">I", d[r + 8:r + 12])[0]; d[o + 2:o + 4] = b"\xff\xff"
no cmap|no "cmap" table|r = record(b"cmap"); d[r:r + 4] = b"cmaq"
not a font|not a TrueType font|d[0:4] = b"PK\x03\x04"
CASES
cp "$out/intact.ttf" "$font"
run intact || { echo "FAIL the intact font: status $?"; sed 's/^/  /' "$out/intact.log"; fails=$((fails + 1)); }
[ "$size" -gt 1000 ] || { echo "FAIL the font is only $size bytes"; fails=$((fails + 1)); }
echo "$fails failed"
[ "$fails" -eq 0 ]
