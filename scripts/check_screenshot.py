#!/usr/bin/env python3
"""Checks a screenshot of the running game for the colours a player should see.

usage: check_screenshot.py FILE.png [--region X0,Y0,X1,Y1] COLOR:MIN_SHARE[:MAX_SHARE] ...
A colour is #RRGGBB; a share is the fraction of pixels within a small distance of it. Exits 1
(naming the colour and the share found) when a share is out of its range. A region (fractions of
the picture from its bottom-left, as the playtest scripts place the finger) limits the shares to
that part of it.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA images are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    width, height, channels, rows = read_png(argv[1])
    wanted_colours = argv[2:]
    x0, y0, x1, y1 = 0.0, 0.0, 1.0, 1.0
    if wanted_colours[:1] == ["--region"]:
        x0, y0, x1, y1 = (float(v) for v in wanted_colours[1].split(","))
        wanted_colours = wanted_colours[2:]
    # Rows are stored top-down; the region is given from the bottom.
    top, bottom = int((1.0 - y1) * height), int((1.0 - y0) * height)
    left, right = int(x0 * width), int(x1 * width)
    counts = {}
    # Every other row and column: shares come out the same, and a car a few pixels tall is never
    # stepped over (every fourth missed one when the camera moved a few pixels).
    for row in rows[top:bottom:2]:
        for x in range(left * channels, right * channels, channels * 2):
            key = (row[x] >> 2, row[x + 1] >> 2, row[x + 2] >> 2)
            counts[key] = counts.get(key, 0) + 1
    total = sum(counts.values())
    ok = True
    for wanted in wanted_colours:
        parts = wanted.split(":")
        colour = parts[0].lstrip("#")
        target = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
        low = float(parts[1])
        high = float(parts[2]) if len(parts) > 2 else 1.0
        near = sum(n for k, n in counts.items()
                   if max(abs((k[i] << 2) + 2 - target[i]) for i in range(3)) <= 10)
        share = near / total
        if not low <= share <= high:
            print(f"{argv[1]}: #{colour} covers {share:.1%} of the picture, expected {low:.2%} to {high:.2%}",
                  file=sys.stderr)
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
