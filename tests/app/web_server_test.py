#!/usr/bin/env python3
"""The `./play --web` server (scripts/serve_web.py) on a small site of its own:
- a path no file can have (a NUL byte) gets 400 Bad Request, a missing file 404, and the server
  goes on serving the files that are there, with no traceback;
- each file goes with its type (application/wasm, the manifest's), and a file that has brotli
  and gzip copies is sent as the copy the Accept-Encoding takes (brotli first, q=0 refuses, *
  takes any), whose bytes decode to the file, or as it is; a copy is never sent for a file that
  has none;
- a file the browser has is answered 304, whichever encoding it took;
- it listens on the loopback only.
Usage: web_server_test.py SERVER
"""
import gzip
import http.client
import os
import re
import shutil
import subprocess
import sys
import tempfile

server_script = sys.argv[1]
fails = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        fails.append(what)


site = tempfile.mkdtemp()
proc = None
try:
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<p>cubetiles</p>\n")
    wasm = bytes(range(256)) * 64 + b"\0" * 4096  # compresses, but not to nothing
    with open(os.path.join(site, "game.wasm"), "wb") as f:
        f.write(wasm)
    subprocess.run(["brotli", "--best", "--force", "--output=" + os.path.join(site, "game.wasm.br"),
                    os.path.join(site, "game.wasm")], check=True)
    with open(os.path.join(site, "game.wasm.gz"), "wb") as f:
        f.write(gzip.compress(wasm, mtime=0))
    with open(os.path.join(site, "manifest.webmanifest"), "w") as f:
        f.write('{"name": "cubetiles"}\n')

    log = tempfile.TemporaryFile("w+")
    proc = subprocess.Popen([sys.executable, server_script, "0", site], stdout=subprocess.PIPE, stderr=log, text=True)
    line = proc.stdout.readline()
    m = re.match(r"serving .* on 127\.0\.0\.1:(\d+)$", line.strip())
    if not m:
        print("FAIL the server did not start: " + line)
        sys.exit(1)
    port = int(m.group(1))

    def get(path, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
        try:
            c.request("GET", path, headers=headers or {})
            r = c.getresponse()
            return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read()
        except Exception as e:
            return 0, {}, str(e).encode()
        finally:
            c.close()

    # A path as written, escapes and all: status.
    for want, path in [(200, "/"), (400, "/%00"), (400, "/index.html%00.js"), (400, "/a/%00/b?x=1"),
                       (404, "/missing.js"), (200, "/index.html")]:
        got = get(path)[0]
        check(got == want, f"GET {path}: {got} (want {want})")

    def decoded(encoding, body):
        if encoding == "br":
            return subprocess.run(["brotli", "--decompress", "--stdout"], input=body, capture_output=True).stdout
        if encoding == "gzip":
            return gzip.decompress(body)
        return body

    # Accept-Encoding: the encoding sent (None: the file as it is).
    for accept, want in [("gzip, deflate, br", "br"), ("br", "br"), ("gzip", "gzip"), ("br;q=0, gzip", "gzip"),
                         ("gzip;q=0, br;q=0", None), ("identity", None), ("deflate", None), (None, None),
                         ("*", "br"), ("br;q=0, *", "gzip"), ("BR;Q=0.5", "br")]:
        status, h, body = get("/game.wasm", {"Accept-Encoding": accept} if accept is not None else {})
        enc = h.get("content-encoding")
        check(status == 200 and enc == want and h.get("content-type") == "application/wasm"
              and "accept-encoding" in h.get("vary", "").lower() and int(h.get("content-length", -1)) == len(body)
              and decoded(enc, body) == wasm,
              f"Accept-Encoding {accept!r}: {status}, {enc or 'as it is'} (want {want or 'as it is'}), "
              f"{h.get('content-type')}, {len(body)} bytes")
    status, h, body = get("/", {"Accept-Encoding": "br, gzip"})
    check(status == 200 and "content-encoding" not in h and h.get("content-type", "").startswith("text/html"),
          f"a page without copies is sent as it is, as text/html: {h.get('content-encoding')}, {h.get('content-type')}")
    status, h, _ = get("/manifest.webmanifest")
    check(h.get("content-type") == "application/manifest+json", f"the manifest's type: {h.get('content-type')}")
    _, h, _ = get("/game.wasm", {"Accept-Encoding": "br"})
    for accept in ("br", "gzip", None):
        status, h2, body = get("/game.wasm", {"If-Modified-Since": h["last-modified"],
                                              **({"Accept-Encoding": accept} if accept else {})})
        check(status == 304 and not body, f"a copy the browser has ({accept or 'as it is'}): {status}")

    # The listening socket, from the kernel's table: 127.0.0.1 (0100007F) at the port.
    with open("/proc/net/tcp") as f:
        rows = [r.split() for r in f.read().splitlines()[1:]]
    listening = [r[1] for r in rows if r[3] == "0A" and int(r[1].split(":")[1], 16) == port]
    check(listening == ["0100007F:%04X" % port], f"listens on the loopback only: {listening}")
    if os.path.exists("/proc/net/tcp6"):
        with open("/proc/net/tcp6") as f:
            six = [r.split()[1] for r in f.read().splitlines()[1:] if r.split()[3] == "0A"
                   and int(r.split()[1].split(":")[1], 16) == port]
        check(not six, f"and not on IPv6: {six}")

    check(proc.poll() is None, "the server goes on serving")
    log.flush()
    log.seek(0)
    text = log.read()
    check("Traceback" not in text, "no traceback" + ("" if "Traceback" not in text else ":\n" + text))
finally:
    if proc:
        proc.kill()
        proc.wait()
    shutil.rmtree(site, ignore_errors=True)
sys.exit(1 if fails else 0)
