#!/usr/bin/env bash
# The `./play --web` server: a path no file can have (a NUL byte) gets 400 Bad Request, a missing
# file 404, and the server goes on serving the files that are there.
# Usage: web_server_test.sh SERVER
set -u
server=$1
dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
echo '<p>cubetiles</p>' >"$dir/index.html"
python3 "$server" 0 "$dir" >"$dir/log" 2>&1 &
pid=$!
port=
for _ in $(seq 50); do
  port=$(sed -nE 's/^serving .* on 127\.0\.0\.1:([0-9]+)$/\1/p' "$dir/log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "FAIL the server did not start"; cat "$dir/log"; exit 1; }
fails=0
while read -r want path; do
  # The path as written, escapes and all; 000 when no answer came.
  got=$(python3 -c 'import http.client, sys
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]), timeout=5)
try:
    c.request("GET", sys.argv[2]); print(c.getresponse().status)
except Exception:
    print("000")' "$port" "$path")
  if [ "$got" = "$want" ]; then echo "ok   GET $path: $got"; else
    echo "FAIL GET $path: $got (want $want)"; fails=$((fails + 1)); fi
done <<'CASES'
200 /
400 /%00
400 /index.html%00.js
400 /a/%00/b?x=1
404 /missing.js
200 /index.html
CASES
if grep -q Traceback "$dir/log"; then
  echo "FAIL the server printed a traceback:"; cat "$dir/log"; fails=$((fails + 1))
fi
kill -0 "$pid" 2>/dev/null || { echo "FAIL the server stopped"; fails=$((fails + 1)); }
[ "$fails" -eq 0 ]
