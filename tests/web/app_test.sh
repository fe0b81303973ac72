#!/usr/bin/env bash
# The web build as an installed app (app_test.mjs) in one browser; in Chromium also the phone
# screenshots, checked for tiles on screen.
# Usage: app_test.sh SITE_DIR PNG_CHECK OUT_DIR chromium|firefox
# Firefox runs in a window on a virtual screen (xvfb-run): headless, it has no WebGL2 here.
set -euo pipefail
site=$1 check=$2 out=$3 browser=$4
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$site/sw.js" ] || { echo "no web build in $site: run scripts/web.sh"; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "run npm ci in $here first"; exit 1; }
mkdir -p "$out"
rm -f "$out/phone_portrait.png" "$out/phone_landscape.png"
export CT_BROWSER=$browser
if [ "$browser" = firefox ]; then
  # Its own range of display numbers: xvfb-run -a can pick the one a parallel test is taking.
  xvfb-run -a -n 160 -s "-screen 0 1280x1024x24" node "$here/app_test.mjs" "$site" "$out"
else
  node "$here/app_test.mjs" "$site" "$out"
  # Two CSS pixels a point: 390 x 844 and 844 x 390 points.
  "$check" --tiles "$out/phone_portrait.png" 780 1688
  "$check" --tiles "$out/phone_landscape.png" 1688 780
fi
