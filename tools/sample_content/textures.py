"""Each texture is a function from a pixel to its colour."""

import struct
import zlib
from math import sin


def png(size, color_at):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    def row(y):
        return b"\0" + bytes(min(round(255 * value), 255) for x in range(size) for value in color_at(x, y))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    pixels = zlib.compress(b"".join(map(row, range(size))), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def shaded(color, brightness):
    return [value * brightness for value in color]


def crate(x, y):
    """128 pixels: planks behind a nailed frame and a brace."""
    wood, frame = (0.86, 0.6, 0.34), 16
    from_x, from_y = min(x, 127 - x), min(y, 127 - y)
    from_edge, from_brace = min(from_x, from_y), abs(x - y)

    def grain(along, across):
        return 1 + 0.035 * round(sin(across * 0.9 + 2 * sin(along * 0.05 + across // 8)))

    if (from_x - 8) ** 2 + (from_y - 8) ** 2 < 8:
        return 0.3, 0.27, 0.28
    if from_edge < frame:
        return shaded(wood, 0.8 if from_edge < 2 else grain(x, y) if from_y < frame else grain(y, x))
    if from_brace < 12:
        return shaded(wood, 0.95 * grain(x + y, x - y))
    gap = min(from_edge - frame, from_brace - 12, abs((y - frame + 12) % 24 - 12) * 2)
    return shaded(wood, min(0.5 + 0.07 * gap, 0.78) * grain(x, y))


def tiles(x, y):
    """512 pixels: a chequerboard of 16 by 16."""
    return (0.66, 0.65, 0.66) if (x // 32 + y // 32) % 2 else (0.58, 0.57, 0.6)
