#!/usr/bin/env python3
"""Lays out the site beside the built program: the page, the service worker,
the web app manifest and the icons, which are drawn here, at build time.

usage: make_site.py WEB_SOURCE_DIR SITE_DIR
"""
import gzip
import hashlib
import json
import math
import shutil
import struct
import sys
import zlib
from pathlib import Path

# The game's colours: the menu's sky blue behind a yellow car seen from above.
BACKGROUND = (0x1E, 0x88, 0xE5)
CAR = (0xFF, 0xC1, 0x07)
GLASS = (0x26, 0x32, 0x38)
LINE = (0xFF, 0xFF, 0xFF)


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def rounded_box(x, y, left, top, right, bottom, radius):
    """True when (x, y) lies in the box with rounded corners."""
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) <= radius


def icon(size):
    """A parking bay's lines around a car, on the game's blue; maskable-safe
    (everything that matters stays inside the middle 80 %)."""
    s = size / 512.0
    def pixel(x, y):
        u, v = x / s, y / s
        if rounded_box(u, v, 186, 120, 326, 392, 36):
            if rounded_box(u, v, 206, 170, 306, 230, 14) or rounded_box(u, v, 206, 300, 306, 340, 12):
                return GLASS
            return CAR
        # The bay: two side lines and the back line.
        if (130 <= u <= 146 or 366 <= u <= 382) and 96 <= v <= 416:
            return LINE
        if 130 <= u <= 382 and 400 <= v <= 416:
            return LINE
        return BACKGROUND
    return png(size, size, pixel)


def main():
    source, site = Path(sys.argv[1]), Path(sys.argv[2])
    site.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(source / "index.html", site / "index.html")
    for size in (192, 512):
        (site / f"icon-{size}.png").write_bytes(icon(size))
    manifest = {
        "name": "Tarvello",
        "short_name": "Tarvello",
        "description": "A car-parking puzzle game.",
        "start_url": "./index.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#%02x%02x%02x" % BACKGROUND,
        "theme_color": "#%02x%02x%02x" % BACKGROUND,
        "icons": [{"src": f"icon-{n}.png", "sizes": f"{n}x{n}", "type": "image/png", "purpose": "any maskable"}
                  for n in (192, 512)],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    # The service worker caches every file of the site; its cache is named
    # after their contents, so a new build replaces the old cache whole.
    files = ["./", "index.html", "tarvello-page.js", "tarvello.js", "tarvello.wasm", "tarvello.data",
             "manifest.webmanifest", "icon-192.png", "icon-512.png"]
    page = (source / "tarvello-page.js").read_text()
    digest = hashlib.sha256(page.encode())
    for name in files[1:]:
        if name != "tarvello-page.js":
            digest.update((site / name).read_bytes())
    cache = "tarvello-" + digest.hexdigest()[:16]
    sizes = {name: (site / name).stat().st_size for name in ("tarvello.js", "tarvello.wasm", "tarvello.data")}
    page = page.replace('"@SIZES@"', json.dumps(sizes)).replace("@CACHE@", cache)
    (site / "tarvello-page.js").write_text(page)
    worker = (source / "sw.js").read_text()
    worker = worker.replace("@CACHE@", cache).replace("@FILES@", json.dumps(files))
    (site / "sw.js").write_text(worker)
    # Compressed once here, so that the server sends what it would on any host.
    for name in files[1:] + ["sw.js"]:
        data = (site / name).read_bytes()
        (site / (name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))


if __name__ == "__main__":
    main()
