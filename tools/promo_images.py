#!/usr/bin/env python3
"""Writes the example cross-promotion pictures served with assets/AdsXML for local play."""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "AdsXML", "promo")


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rally(x, y):
    # A sunset over a road: warm bands, a dark road narrowing to the horizon.
    t = y / 255.0
    r, g, b = int(250 - 80 * t), int(140 - 90 * t), int(60 + 60 * t)
    if y > 140 and abs(x - 256) < (y - 140) * 1.6:
        r, g, b = 40, 40, 48
        if abs(x - 256) < 3 and (y // 12) % 2 == 0:
            r, g, b = 250, 230, 120
    return bytes((r, g, b, 255))


def sky(x, y):
    # A jet's trail over a blue sky with a sun.
    r, g, b = 70, 130 + y // 4, 220
    if (x - 400) ** 2 + (y - 60) ** 2 < 900:
        r, g, b = 255, 240, 170
    if abs(y - (200 - x * 0.3)) < 4 + x * 0.01:
        r, g, b = 240, 240, 245
    return bytes((r, g, b, 255))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        OUT = sys.argv[1]  # a folder to write into instead (the committed-files check)
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "StarRally.png"), 512, 256, rally)
    png(os.path.join(OUT, "SkyGuard.png"), 512, 256, sky)
