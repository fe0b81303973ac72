#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 for `./play --web`: python's static file server on the
loopback only, with the web build's types (application/wasm, so the browser compiles the game
while it downloads; application/manifest+json) and its files compressed: a file's brotli (.br)
or gzip (.gz) copy beside it, made once by tools/web/make_site.py, is sent in its place to a
browser that takes that encoding (brotli first). Every answer asks the browser to check again
before it uses its copy (the service worker keeps the game for offline play).

A request for a path no file can have (a NUL byte, a name the system refuses) gets 400 Bad
Request and the server goes on serving, where the plain server drops the connection with a
traceback.

Usage: serve_web.py PORT DIRECTORY   (PORT 0 takes a free port; the first line says which)
"""
import email.utils
import functools
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}
# The copies make_site.py writes, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header takes (q > 0), '*' standing for any other."""
    taken, refused = set(), set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        if not name:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        (taken if q > 0 else refused).add(name)
    return {name for name, _ in ENCODINGS
            if name in taken or ("*" in taken and name not in refused)}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="surrogatepass")
        if "\0" in path:
            self.send_error(400, "Bad Request", "the path holds a NUL byte")
            return None
        try:
            handled, f = self.send_file()
            return f if handled else super().send_head()
        except (ValueError, OSError) as e:
            # What the file system refuses to look up is the request's fault, not the server's.
            self.send_error(400, "Bad Request", str(e))
            return None

    def send_file(self):
        """A file that has compressed copies, sent as the one the browser takes or as it is:
        (True, the open file or None after a 304); (False, None) for anything else, which the
        plain server answers (folders, missing files, files without copies)."""
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return False, None
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return False, None
        takes = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in takes and os.path.isfile(path + suffix):
                return True, self.send_copy(path, path + suffix, name)
        if any(os.path.isfile(path + s) for _, s in ENCODINGS):
            # The plain file, but a cache between must still know the answer depends on it.
            return True, self.send_copy(path, path, None)
        return False, None

    def send_copy(self, path, copy, encoding):
        src = os.stat(path)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(src.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        f = open(copy, "rb")
        try:
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Last-Modified", self.date_time_string(int(src.st_mtime)))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)
    port, directory = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(Handler, directory=directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving {directory} on 127.0.0.1:{server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
