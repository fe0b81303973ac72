#!/usr/bin/env bash
# Usage: browser_test.sh SITE_DIR PNG_CHECK OUT.png [chromium|firefox]
# Firefox runs in a window on a virtual screen (xvfb-run): headless, it has no WebGL2 here.
set -euo pipefail
site=$1 check=$2 out=$3 browser=${4:-chromium}
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$site/cubetiles.wasm" ] || { echo "no web build in $site: run scripts/web.sh"; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "run npm ci in $here first"; exit 1; }
shots=$(dirname "$out")
mkdir -p "$shots"
rm -f "$out" "$shots/menu.png" "$shots/level_page.png" "$shots/challenge_map.png" "$shots/continue.png" "$shots/phone_play.png" "$shots/resized_play.png"
export CT_BROWSER=$browser
if [ "$browser" = firefox ]; then
  # Its own range of display numbers: xvfb-run -a can pick the one a parallel test is taking.
  xvfb-run -a -n 140 -s "-screen 0 1280x1024x24" node "$here/browser_test.mjs" "$site" "$out"
else
  node "$here/browser_test.mjs" "$site" "$out"
fi
"$check" "$out" 540 960
for png in "$shots/menu.png" "$shots/level_page.png" "$shots/continue.png"; do "$check" --tiles "$png" 540 960; done
"$check" "$shots/phone_play.png" 1170 2532
"$check" "$shots/resized_play.png" 540 960
