#!/usr/bin/env python3
"""Draws the web app's icons from the game's own pictures: a character of the title screen
centred on a rounded square of the title screen's green, as square PNGs of the given sizes.

    make_icons.py PICTURE OUT_PREFIX SIZE...     # OUT_PREFIX-SIZE.png for each size

Only Python's standard library: the picture is read as an 8-bit PNG (grey, RGB or RGBA,
not interlaced), as the asset generator writes them.
"""
import struct
import sys
import zlib

GREEN = (111, 191, 74)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(path + ": only 8-bit grey, RGB or RGBA pictures, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line

    def rgba(x, y):
        px = rows[y][x * channels:(x + 1) * channels]
        if channels == 1:
            return (px[0], px[0], px[0], 255)
        if channels == 2:
            return (px[0], px[0], px[0], px[1])
        if channels == 3:
            return (px[0], px[1], px[2], 255)
        return tuple(px)

    return width, height, rgba


def write_png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def icon(picture, size):
    width, height, rgba = picture
    radius = size * 0.18
    # The character fills 80 % of the square, centred, its shape kept.
    scale = 0.8 * size / max(width, height)
    left = (size - width * scale) / 2
    top = (size - height * scale) / 2
    out = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            # The rounded square: outside its corners the icon is clear.
            cx = min(max(x + 0.5, radius), size - radius)
            cy = min(max(y + 0.5, radius), size - radius)
            inside = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius
            r, g, b, a = (*GREEN, 255) if inside else (0, 0, 0, 0)
            sx = int((x + 0.5 - left) / scale)
            sy = int((y + 0.5 - top) / scale)
            if 0 <= sx < width and 0 <= sy < height:
                pr, pg, pb, pa = rgba(sx, sy)
                k = pa / 255
                r = round(pr * k + r * (1 - k))
                g = round(pg * k + g * (1 - k))
                b = round(pb * k + b * (1 - k))
                a = max(a, pa)
            out[(y * size + x) * 4:(y * size + x) * 4 + 4] = bytes((r, g, b, a))
    return out


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    picture = read_png(sys.argv[1])
    for size in map(int, sys.argv[3:]):
        write_png(f"{sys.argv[2]}-{size}.png", size, icon(picture, size))


if __name__ == "__main__":
    main()
