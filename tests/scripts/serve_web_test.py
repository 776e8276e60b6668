#!/usr/bin/env python3
"""make serve-web's server, as a request from a browser or a probe meets it: it answers only
to its own name, serves only what is in its folder, lists no folder, and keeps refusing
traversal, odd methods, long URLs, huge headers, and idle connections that would hold it.

Usage: serve_web_test.py SERVE_WEB_PY"""

import os
import pathlib
import socket
import subprocess
import sys
import tempfile
import unittest

server_script = sys.argv.pop(1) if len(sys.argv) > 1 else None


def request(port, raw, timeout=10):
    """The status line's code of the answer to raw bytes sent on a fresh connection."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as connection:
        connection.sendall(raw)
        answer = b""
        while b"\r\n" not in answer:
            chunk = connection.recv(4096)
            if not chunk:
                break
            answer += chunk
    return int(answer.split(b" ", 2)[1]) if answer else None


def get(port, path, host=None, extra=b""):
    host = f"127.0.0.1:{port}" if host is None else host
    head = f"GET {path} HTTP/1.1\r\nHost: {host}\r\nConnection: close\r\n".encode() if host else \
        f"GET {path} HTTP/1.0\r\n".encode()
    return request(port, head + extra + b"\r\n")


class ServeWeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        root = pathlib.Path(cls.scratch.name)
        # The served folder, and beside it what a build tree holds and must not be served.
        site = root / "site"
        (site / "sub").mkdir(parents=True)
        (site / "index.html").write_text("<!doctype html><title>TAVIR</title>")
        (site / "tavir.wasm").write_bytes(b"\0asm")
        (site / "sub" / "inner.txt").write_text("inner")
        (root / "CMakeCache.txt").write_text("CMAKE_HOME_DIRECTORY:INTERNAL=/home/someone/tavir")
        cls.server = subprocess.Popen([sys.executable, "-u", server_script, "0", str(site)],
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.server.stdout.readline()
        cls.port = int(line.rsplit("port ", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.scratch.cleanup()

    def test_serves_the_folder_under_either_of_its_names(self):
        for host in (f"127.0.0.1:{self.port}", f"localhost:{self.port}", f"LOCALHOST:{self.port}"):
            self.assertEqual(get(self.port, "/", host), 200, host)
            self.assertEqual(get(self.port, "/tavir.wasm", host), 200, host)
        self.assertEqual(get(self.port, "/sub/inner.txt"), 200)

    def test_refuses_every_other_name(self):
        for host in ("evil.example", f"evil.example:{self.port}", "127.0.0.1", f"127.0.0.1:{self.port + 1}",
                     f"localhost.evil.example:{self.port}", f"127.0.0.1:{self.port}.evil.example"):
            self.assertEqual(get(self.port, "/", host), 421, host)
            self.assertEqual(request(self.port, f"HEAD / HTTP/1.1\r\nHost: {host}\r\n\r\n".encode()), 421, host)
        # HTTP/1.0 without a Host says no name at all.
        self.assertEqual(get(self.port, "/", host=""), 421)

    def test_serves_nothing_beside_the_folder_and_lists_no_folder(self):
        for path in ("/CMakeCache.txt", "/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/sub/../../CMakeCache.txt",
                     "/sub/", "/sub", "/nothing.txt"):
            self.assertIn(get(self.port, path), (301, 404), path)
        self.assertEqual(get(self.port, "/sub/"), 404)

    def test_refuses_odd_methods_long_urls_and_huge_headers(self):
        host = f"Host: 127.0.0.1:{self.port}\r\n".encode()
        for method in (b"DELETE", b"PUT", b"POST", b"TRACE", b"BREW"):
            self.assertEqual(request(self.port, method + b" / HTTP/1.1\r\n" + host + b"\r\n"), 501, method)
        self.assertEqual(get(self.port, "/" + "a" * 70000), 414)
        many = b"".join(b"X-Header-%d: x\r\n" % i for i in range(200))
        self.assertEqual(get(self.port, "/", extra=many), 431)

    def test_an_idle_connection_holds_no_one_up(self):
        idle = socket.create_connection(("127.0.0.1", self.port))
        try:
            idle.sendall(b"GET / HTTP/1.1\r\n")
            # Held up, the request would wait until its socket's timeout fails it.
            self.assertEqual(get(self.port, "/"), 200)
        finally:
            idle.close()


if __name__ == "__main__":
    if server_script is None or not os.path.exists(server_script):
        print("usage: serve_web_test.py SERVE_WEB_PY", file=sys.stderr)
        sys.exit(2)
    unittest.main()
