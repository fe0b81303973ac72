#!/usr/bin/env bash
# Usage: browser_test.sh SITE_DIR PNG_CHECK OUT.png
set -euo pipefail
site=$1 check=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$site/cubetiles.wasm" ] || { echo "no web build in $site: run scripts/web.sh"; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "run npm ci in $here first"; exit 1; }
rm -f "$out"
node "$here/browser_test.mjs" "$site" "$out"
"$check" "$out" 540 960
