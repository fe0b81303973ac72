#!/usr/bin/env bash
# The Debian package of the release build (`cpack -G DEB`): everything under /usr (the program,
# its assets, the desktop entry, the AppStream metadata, the icons), Depends worked out from the
# program's shared libraries, the project's version, and a program that runs from where the
# package puts it: unpacked with dpkg-deb -x it finds its assets through ../share/cubetiles/assets
# and plays from the launch to the menu, headless, from any working folder.
# Usage: deb_test.sh RELEASE_BUILD_DIR APP_ID
set -u
build=$1 id=$2
[ -x "$build/cubetiles" ] && [ -f "$build/CPackConfig.cmake" ] ||
  { echo "FAIL no release build in $build (cmake --preset release && cmake --build --preset release)"; exit 1; }
build=$(cd "$build" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset CT_ASSETS_DIR
fails=0
fail() { echo "FAIL $*"; fails=$((fails + 1)); }
ok() { echo "ok   $*"; }

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL cpack -G DEB"; exit 1; }
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { cat "$tmp/cpack.log"; echo "FAIL cpack made no one .deb: ${debs[*]}"; exit 1; }
deb=${debs[0]}
ok "cpack -G DEB: $(basename "$deb"), $(du -k "$deb" | cut -f1) kB"

dpkg-deb -c "$deb" | awk '{print $1, $6}' > "$tmp/contents"
paths=$(awk '{print $2}' "$tmp/contents")
for want in ./usr/bin/cubetiles ./usr/share/cubetiles/assets/manifest.json ./usr/share/cubetiles/assets/fonts/DejaVuSans-Bold.ttf \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/icons/hicolor/48x48/apps/$id.png" "./usr/share/icons/hicolor/512x512/apps/$id.png"; do
  grep -qxF "$want" <<<"$paths" && ok "holds $want" || fail "the package has no $want"
done
outside=$(grep -v -e '^\./usr/' -e '^\./$' -e '^\./usr$' <<<"$paths")
[ -z "$outside" ] && ok "everything under /usr" || fail "files outside /usr: $outside"
links=$(grep '^l' "$tmp/contents")
[ -z "$links" ] && ok "no links (into the build tree or elsewhere)" || fail "links in the package: $links"

depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] && ok "Depends: $depends" || fail "Depends is empty"
for lib in libglfw3 libopenal1 libc6 libstdc++6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends does not name $lib, which the program links"
done
version=$(dpkg-deb -f "$deb" Version)
program_version=$("$build/cubetiles" --version | awk '{print $2}')
[ "$version" = "$program_version" ] && ok "version $version" || fail "package version $version, program $program_version"
[ "$(dpkg-deb -f "$deb" Package)" = cubetiles ] && [ "$(dpkg-deb -f "$deb" Section)" = games ] && ok "package cubetiles in games" ||
  fail "package $(dpkg-deb -f "$deb" Package) in section $(dpkg-deb -f "$deb" Section)"

dpkg-deb -x "$deb" "$tmp/root"
bin=$tmp/root/usr/bin/cubetiles
(cd / && "$bin" --headless --scene Menu --frames 60 --data-dir "$tmp/data" > /dev/null 2> "$tmp/err") &&
  ok "the unpacked program opens the menu headless" || fail "the unpacked program on the menu: $(cat "$tmp/err")"
# The way in as a player's: the launch scenes, the menu, a level page and a level.
(cd / && "$bin" bot --from-launch --group 0 --index 0 --seed 1 --data-dir "$tmp/data2" > "$tmp/launch" 2> "$tmp/err")
status=$?
[ "$status" = 0 ] && grep -q '^{"scene":"Menu"' "$tmp/launch" && ok "from the launch to the menu and a cleared level" ||
  fail "bot --from-launch: status $status, $(head -c 600 "$tmp/launch") $(cat "$tmp/err")"
[ "$fails" -eq 0 ]
