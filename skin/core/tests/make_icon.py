#!/usr/bin/python3
"""Writes an icon file of one 32 x 32 picture in one colour, fully opaque.

    make_icon.py OUT.ico RRGGBB
"""
import struct
import sys


def icon(colour):
    size = 32
    red, green, blue = (int(colour[i:i + 2], 16) for i in (0, 2, 4))
    pixels = bytes((blue, green, red)) * size * size  # 24 bits, rows of 96 bytes: no padding
    mask = bytes(size * size // 8)  # every pixel opaque; rows of 4 bytes
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon(sys.argv[2]))
