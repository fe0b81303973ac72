#!/usr/bin/env bash
# An installed tree runs on its own: `cmake --install` puts bin/cubetiles and
# share/cubetiles/assets under a prefix, and the program finds its assets from there with no
# CT_ASSETS_DIR and from any working folder. Without any assets folder it stops with status 2.
# Usage: install_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset CT_ASSETS_DIR
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
ok() { echo "ok   $*"; }

cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
bin=$tmp/prefix/bin/cubetiles
[ -x "$bin" ] && [ -f "$tmp/prefix/share/cubetiles/assets/manifest.json" ] && ok "install tree" ||
  fail "install tree: no bin/cubetiles or share/cubetiles/assets/manifest.json"

# The registry of the installed program equals the build folder's, read from the installed assets.
want=$(cd / && "$build/cubetiles" assets 2>/dev/null)
got=$(cd / && "$bin" assets 2> "$tmp/err")
[ -n "$want" ] && [ "$got" = "$want" ] && ok "installed assets" || fail "installed assets: $(cat "$tmp/err")"
(cd / && "$bin" --scene MainGame --group 0 --index 0 --headless --frames 5 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err") &&
  ok "installed headless frames" || fail "installed headless frames: $(cat "$tmp/err")"

# A program with no assets anywhere near it says so and stops.
mkdir -p "$tmp/lone/bin"
cp "$bin" "$tmp/lone/bin/cubetiles"
(cd / && "$tmp/lone/bin/cubetiles" assets > "$tmp/out" 2> "$tmp/err")
status=$?
[ "$status" = 2 ] && [ ! -s "$tmp/out" ] && grep -q "no assets folder" "$tmp/err" && ok "no assets: status 2" ||
  fail "no assets: status $status, stderr: $(cat "$tmp/err")"
got=$(cd / && CT_ASSETS_DIR=$tmp/prefix/share/cubetiles/assets "$tmp/lone/bin/cubetiles" assets 2>/dev/null)
[ "$got" = "$want" ] && ok "CT_ASSETS_DIR" || fail "CT_ASSETS_DIR is not used"
(cd / && CT_ASSETS_DIR=$tmp/nowhere "$bin" assets > /dev/null 2>&1)
status=$?
[ "$status" = 2 ] && ok "CT_ASSETS_DIR not a folder: status 2" || fail "CT_ASSETS_DIR not a folder: status $status"

[ "$fails" -eq 0 ]
