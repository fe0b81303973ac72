#!/usr/bin/env bash
# An installed tree runs on its own: `cmake --install` puts bin/cubetiles and
# share/cubetiles/assets under a prefix, and the program finds its assets from there with no
# CT_ASSETS_DIR and from any working folder. Without any assets folder it stops with status 2.
# The desktop's files come with it, under the program's id: share/applications/ID.desktop and
# share/metainfo/ID.metainfo.xml, passing desktop-file-validate and appstreamcli's pedantic
# validation, and the hicolor icons from 48 to 512 px, each PNG of its size.
# Usage: install_test.sh BUILD_DIR APP_ID
set -u
build=$(cd "$1" && pwd)
id=$2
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

# The desktop entry, the AppStream metadata and the icons, one id throughout.
share=$tmp/prefix/share
entry=$share/applications/$id.desktop
if desktop-file-validate "$entry" > "$tmp/err" 2>&1 && [ ! -s "$tmp/err" ]; then ok "desktop-file-validate $id.desktop"; else
  fail "desktop-file-validate $entry: $(cat "$tmp/err")"; fi
grep -qx 'Categories=Game;BoardGame;' "$entry" && grep -qx "Icon=$id" "$entry" && grep -qx "StartupWMClass=$id" "$entry" &&
  grep -qx 'Exec=cubetiles' "$entry" && ok "the entry: Game and BoardGame, its icon and window class $id" ||
  fail "the entry's categories, icon, window class or command: $(grep -E '^(Categories|Icon|StartupWMClass|Exec)=' "$entry")"
meta=$share/metainfo/$id.metainfo.xml
if appstreamcli validate --no-net --pedantic "$meta" > "$tmp/err" 2>&1; then ok "appstreamcli validate --no-net --pedantic"; else
  fail "appstreamcli validate $meta: $(cat "$tmp/err")"; fi
for line in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" '<content_rating type="oars-1.1">' \
  '<release version="'"$("$build/cubetiles" --version | awk '{print $2}')"'"' '<screenshot type="default">' '<description>'; do
  grep -qF "$line" "$meta" || fail "the metadata has no $line"
done
for n in 48 64 128 256 512; do
  icon=$share/icons/hicolor/${n}x$n/apps/$id.png
  file -b "$icon" 2>/dev/null | grep -q "^PNG image data, $n x $n," && ok "icon ${n}x$n" ||
    fail "icon ${n}x$n: $(file -b "$icon" 2>&1)"
done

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
