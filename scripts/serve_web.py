#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 for `./play --web`: python's static file server, made to
answer a request for a path no file can have (a NUL byte, a name the system refuses) with
400 Bad Request and go on serving, where the plain server drops the connection with a traceback.

Usage: serve_web.py PORT DIRECTORY   (PORT 0 takes a free port; the first line says which)
"""
import functools
import http.server
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="surrogatepass")
        if "\0" in path:
            self.send_error(400, "Bad Request", "the path holds a NUL byte")
            return None
        try:
            return super().send_head()
        except (ValueError, OSError) as e:
            # What the file system refuses to look up is the request's fault, not the server's.
            self.send_error(400, "Bad Request", str(e))
            return None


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
