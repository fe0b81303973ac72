#!/usr/bin/env bash
# The web build's start and what stops it (start_test.mjs) in one browser; in Chromium also the
# loading screen's screenshots in OUT_DIR.
# Usage: start_test.sh SITE_DIR NATIVE_PROGRAM OUT_DIR chromium|firefox
# Firefox runs in a window on a virtual screen (xvfb-run): headless, it has no WebGL2 here.
set -euo pipefail
site=$1 native=$2 out=$3 browser=$4
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$site/cubetiles.wasm" ] || { echo "no web build in $site: run scripts/web.sh"; exit 1; }
[ -x "$native" ] || { echo "no native program at $native"; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "run npm ci in $here first"; exit 1; }
mkdir -p "$out"
rm -f "$out"/loading_*.png "$out"/waiting_*.png "$out"/failed_*.png "$out"/bad_argument_*.png
export CT_BROWSER=$browser
if [ "$browser" = firefox ]; then
  # Its own range of display numbers: xvfb-run -a can pick the one a parallel test is taking.
  xvfb-run -a -n 180 -s "-screen 0 1280x1024x24" node "$here/start_test.mjs" "$site" "$native" "$out"
else
  node "$here/start_test.mjs" "$site" "$native" "$out"
fi
