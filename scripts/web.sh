#!/usr/bin/env bash
# Builds the web site into build/web/ with Debian's emscripten: our index.html, cubetiles.js,
# cubetiles.wasm, cubetiles.data (what the first scene shows, by assets/scenes.json) and
# cubetiles-more.data with its loader cubetiles-more.js (the rest, fetched once the scene runs;
# tools/web/split_assets.py makes the split).
# Usage: scripts/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
# Debian's emscripten: its JS optimizer finds acorn through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web --target cubetiles
/usr/bin/env python3 tools/web/make_site.py web build/web
echo "web build in build/web/" >&2
