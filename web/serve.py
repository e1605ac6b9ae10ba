#!/usr/bin/env python3
"""Serves the site as a static host would: gzip where the browser takes it,
the right types, and no caching by the browser itself (the service worker
keeps the site). Local only unless told otherwise.

usage: serve.py SITE_DIR [--port 8080] [--host 127.0.0.1]
"""
import argparse
import functools
import os
import sys
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8", ".png": "image/png"}


class SiteHandler(SimpleHTTPRequestHandler):
    # Where the body sizes sent go, one "path bytes" line each (the benchmark's count).
    byte_log = None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return None
        packed = path + ".gz"
        gzipped = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed)
        sent = packed if gzipped else path
        try:
            f = open(sent, "rb")
        except OSError:
            self.send_error(404, "not found")
            return None
        stat = os.fstat(f.fileno())
        # The browser asks again each time (no-cache) and is told "unchanged" when it is.
        tag = '"%x-%x%s"' % (stat.st_size, int(stat.st_mtime), "-gz" if gzipped else "")
        if self.headers.get("If-None-Match") == tag:
            f.close()
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            self.count(0)
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.end_headers()
        self.count(stat.st_size)
        return f

    def count(self, size):
        if self.byte_log:
            with open(self.byte_log, "a") as log:
                log.write(f"{self.path} {size}\n")

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--byte-log", help="append each response's body size to this file")
    args = parser.parse_args()
    SiteHandler.byte_log = args.byte_log
    SiteHandler.extensions_map.update(TYPES)
    handler = functools.partial(SiteHandler, directory=args.site)
    server = ThreadingHTTPServer((args.host, args.port), handler)
    print(f"serving {args.site} at http://{args.host}:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
