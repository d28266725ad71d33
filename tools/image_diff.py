#!/usr/bin/env python3
"""How far two PNG images (8-bit RGB or RGBA, same size) are apart, without image libraries.

    tools/image_diff.py A.png B.png [LEVELS] [--pair OUT.png]

Prints the largest difference of a channel (0-255), the mean difference and the share of
pixels where some channel differs by more than LEVELS (default 8, about 3 %). With --pair,
also writes A and B side by side and, right of them, where they differ (black: the same,
brighter: a larger difference, times 8)."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}.get(color)
            if depth != 8 or channels is None:
                raise SystemExit(f"{path}: only 8-bit RGB and RGBA images")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    pair = None
    if "--pair" in args:
        at = args.index("--pair")
        pair = args[at + 1]
        del args[at:at + 2]
    if len(args) < 2:
        raise SystemExit(__doc__)
    sys.argv[1:] = args
    levels = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    wa, ha, ca, a = read_png(sys.argv[1])
    wb, hb, cb, b = read_png(sys.argv[2])
    if (wa, ha) != (wb, hb):
        raise SystemExit(f"sizes differ: {wa}x{ha} and {wb}x{hb}")
    largest, total, over = 0, 0, 0
    out_rows = []
    gap = bytes([255, 255, 255]) * 8
    for ra, rb in zip(a, b):
        diff = bytearray(wa * 3)
        for x in range(wa):
            d = max(abs(ra[x * ca + k] - rb[x * cb + k]) for k in range(3))
            largest = max(largest, d)
            total += d
            over += d > levels
            diff[x * 3:x * 3 + 3] = bytes([min(255, d * 8)] * 3)
        if pair:
            rgb_a = b"".join(ra[x * ca:x * ca + 3] for x in range(wa))
            rgb_b = b"".join(rb[x * cb:x * cb + 3] for x in range(wa))
            out_rows.append(rgb_a + gap + rgb_b + gap + bytes(diff))
    if pair:
        write_png(pair, wa * 3 + 16, ha, out_rows)
    pixels = wa * ha
    print(f"largest={largest} mean={total / pixels:.3f} over_{levels}={100.0 * over / pixels:.3f}%")


if __name__ == "__main__":
    main()
