#!/usr/bin/python3
"""Writes every 24-bit BMP of a folder again as a 16-bit BMP of 5-6-5 bit fields, into another.

    sixteen_bits.py FROM-FOLDER TO-FOLDER

Each channel keeps its top bits (5 of red, 6 of green, 5 of blue): the key colour #FF00FF becomes
0xF81F.
"""
import os
import struct
import sys


def to_sixteen(data):
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24:
        raise ValueError(f"{bits} bits a pixel, not 24")
    rows = abs(height)
    source_stride = (width * 3 + 3) & ~3
    stride = (width * 2 + 3) & ~3
    pixels = bytearray()
    for row in range(rows):
        line = data[offset + row * source_stride:offset + row * source_stride + width * 3]
        out = bytearray()
        for x in range(width):
            blue, green, red = line[3 * x], line[3 * x + 1], line[3 * x + 2]
            out += struct.pack("<H", (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3)
        pixels += out + bytes(stride - len(out))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    start = 14 + 40 + len(masks)
    header = struct.pack("<2sIHHI", b"BM", start + len(pixels), 0, 0, start)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 3, len(pixels), 2835, 2835, 0, 0)
    return header + info + masks + bytes(pixels)


def main(source, target):
    os.makedirs(target, exist_ok=True)
    for entry in sorted(os.listdir(source)):
        if entry.lower().endswith(".bmp"):
            with open(os.path.join(source, entry), "rb") as f:
                data = f.read()
            with open(os.path.join(target, entry), "wb") as f:
                f.write(to_sixteen(data))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
