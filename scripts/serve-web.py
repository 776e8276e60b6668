#!/usr/bin/env python3
"""Serves a built page on 127.0.0.1 only, for make serve-web and the page tests.

    serve-web.py PORT DIR     (PORT 0: the system picks one; the first line printed names it)

DIR should hold the page's files and nothing else (make serve-web gives build-web/site):
everything in it is served, but no folder is ever listed. Only requests for this server by
name, Host 127.0.0.1:PORT or localhost:PORT, are answered: a page elsewhere in the user's
browser that points a name of its own at 127.0.0.1 (DNS rebinding) gets nothing from it.

The types are set here, not taken from the machine's /etc/mime.types: browsers compile
WebAssembly as it streams in only when it comes as application/wasm, and the manifest and
the service worker are read by their types too.
"""

import functools
import http.server
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html",
    ".css": "text/css",
    ".png": "image/png",
    ".mod": "application/octet-stream",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def refused_host(self):
        """True, after the refusal, when the request names another server than this one."""
        port = self.server.server_address[1]
        if (self.headers.get("Host") or "").lower() in (f"127.0.0.1:{port}", f"localhost:{port}"):
            return False
        self.send_error(421, "Not this server's name", "Ask for 127.0.0.1 or localhost, with the port.")
        return True

    def do_GET(self):
        if not self.refused_host():
            super().do_GET()

    def do_HEAD(self):
        if not self.refused_host():
            super().do_HEAD()

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit() or int(sys.argv[1]) > 65535:
        print("usage: serve-web.py PORT DIR (PORT a number from 0 to 65535)", file=sys.stderr)
        return 2
    port, directory = int(sys.argv[1]), sys.argv[2]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=directory))
    print(f"Serving {directory} on http://127.0.0.1:{server.server_address[1]}/ port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
