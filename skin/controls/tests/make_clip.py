#!/usr/bin/env python3
"""Writes the animation tests' clips into a folder. three_frames.avi: an uncompressed 24-bit
AVI of three 5 x 3 frames at 10 frames per second, one video stream, rows stored bottom-up and
padded to four bytes, with an index; frame k's pixel at column x, row y (counted from the top)
is red 50x + 10, green 80y + 20, blue 100k + 30, and the tests compute the same formula.
broken.avi: the same clip cut in half, which must be refused. rle8.avi: an 8-bit run-length
(BI_RLE8) clip of three 8 x 6 frames with a 16-colour palette, written with every kind of code
(runs, an odd absolute run with its padding, ends of line, a move in its last frame that keeps
the row below from the frame before, the end of the picture); ffmpeg's decoder is the tests'
independent reader of it.
palette8.avi: the run-length clip's frames stored plain, 8 bits a pixel with the same palette
(every frame whole: frame 2's bottom row as frame 1 has it).
Hostile clips, which must be refused (they are also seeds of the clip fuzzer): header_1gib.avi,
three_frames.avi whose bitmap header claims 0x40000000 bytes, so the pixels would be looked for
a gigabyte past the frame; short_index.avi, three_frames.avi whose index gives each frame 4
bytes, so the video library would hand out frames that hold a fraction of their rows.
Clips whose index the video library reads otherwise than a careless reader (also fuzz seeds,
there at 64 x 64): 1024 x 1024 24-bit clips of one whole frame (a 3 MB chunk "00db") where the
library would take a 4-byte frame: other_code.avi, whose index first lists a 4-byte chunk "00wb"
of the video stream (the library takes every entry of the stream as a frame, whatever its
two-letter code); two_indexes.avi, whose first index (the one the library reads) gives the frame
4 bytes and a second index its whole size; and stream_past_count.avi, whose index has an entry
of stream 1 in a clip of one stream (the library's bound lets it by, and it aborts the process
opening the clip)."""
import os
import struct
import sys

WIDTH, HEIGHT, FRAMES, RATE, SCALE = 5, 3, 3, 10, 1


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def lst(kind, body):
    return chunk(b"LIST", kind + body)


def frame(k):
    stride = (WIDTH * 3 + 3) & ~3
    rows = []
    for y in reversed(range(HEIGHT)):  # bottom-up
        row = bytearray()
        for x in range(WIDTH):
            row += bytes((100 * k + 30, 80 * y + 20, 50 * x + 10))  # B, G, R
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    return b"".join(rows)


def three_frames(header_size=40, indexed_size=None):
    frames = [frame(k) for k in range(FRAMES)]
    size = len(frames[0])
    avih = struct.pack("<10I4I", 1000000 * SCALE // RATE, size * RATE, 0, 0x10, FRAMES, 0, 1, size,
                       WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = (b"vids" + b"\0\0\0\0" + struct.pack("<IHHIIIIIIiI", 0, 0, 0, 0, SCALE, RATE, 0, FRAMES, size, -1, 0)
            + struct.pack("<4h", 0, 0, WIDTH, HEIGHT))
    strf = struct.pack("<IiiHHIIiiII", header_size, WIDTH, HEIGHT, 1, 24, 0, size, 0, 0, 0, 0)
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_body = b""
    index = b""
    for data in frames:
        indexed = len(data) if indexed_size is None else indexed_size
        index += b"00db" + struct.pack("<III", 0x10, 4 + len(movi_body), indexed)
        movi_body += chunk(b"00db", data)
    body = b"AVI " + hdrl + lst(b"movi", movi_body) + chunk(b"idx1", index)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main(folder):
    clip = three_frames()
    with open(os.path.join(folder, "three_frames.avi"), "wb") as out:
        out.write(clip)
    # The same clip cut after its first frame: a damaged clip, refused.
    with open(os.path.join(folder, "broken.avi"), "wb") as out:
        out.write(clip[: len(clip) // 2])
    with open(os.path.join(folder, "header_1gib.avi"), "wb") as out:
        out.write(three_frames(header_size=0x40000000))
    with open(os.path.join(folder, "short_index.avi"), "wb") as out:
        out.write(three_frames(indexed_size=4))


RLE_WIDTH, RLE_HEIGHT, RLE_FRAMES = 8, 6, 3


def rle_index(k, x, y):
    """The palette index of frame k at column x, row y from the top; the bottom row stays as
    frame 1 left it in frame 2, which moves past it."""
    if y == RLE_HEIGHT - 1:
        k = min(k, 1)
    return (x // 2 + y + k) % 16


def rle_palette():
    return b"".join(bytes(((i * 37) % 256, 255 - 16 * i, 16 * i, 0)) for i in range(16))  # B, G, R, 0


def rle_frame(k):
    out = bytearray()
    rows = list(reversed(range(RLE_HEIGHT)))  # bottom-up
    if k == 2:
        out += bytes((0, 2, 0, 1))  # move up one row: the bottom row stays
        rows = rows[1:]
    for y in rows:
        row = [rle_index(k, x, y) for x in range(RLE_WIDTH)]
        out += bytes((2, row[0], 2, row[2]))        # two runs of two
        out += bytes((0, 3)) + bytes(row[4:7]) + b"\0"  # an absolute run of three, padded
        out += bytes((1, row[7]))                    # a run of one
        out += bytes((0, 0))                         # end of line
    out += bytes((0, 1))                             # end of picture
    return bytes(out)


def write_rle(folder):
    frames = [rle_frame(k) for k in range(RLE_FRAMES)]
    largest = max(len(f) for f in frames)
    avih = struct.pack("<10I4I", 1000000 * SCALE // RATE, largest * RATE, 0, 0x10, RLE_FRAMES, 0, 1, largest,
                       RLE_WIDTH, RLE_HEIGHT, 0, 0, 0, 0)
    strh = (b"vids" + b"mrle" + struct.pack("<IHHIIIIIIiI", 0, 0, 0, 0, SCALE, RATE, 0, RLE_FRAMES, largest, -1, 0)
            + struct.pack("<4h", 0, 0, RLE_WIDTH, RLE_HEIGHT))
    strf = struct.pack("<IiiHHIIiiII", 40, RLE_WIDTH, RLE_HEIGHT, 1, 8, 1, largest, 0, 0, 16, 0) + rle_palette()
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_body = b""
    index = b""
    for k, data in enumerate(frames):
        # Frame 2 keeps a row of frame 1: it is no key frame.
        index += b"00dc" + struct.pack("<III", 0x10 if k < 2 else 0, 4 + len(movi_body), len(data))
        movi_body += chunk(b"00dc", data)
    body = b"AVI " + hdrl + lst(b"movi", movi_body) + chunk(b"idx1", index)
    with open(os.path.join(folder, "rle8.avi"), "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def write_plain8(folder):
    stride = (RLE_WIDTH + 3) & ~3
    frames = [b"".join(bytes(rle_index(k, x, y) for x in range(RLE_WIDTH)) + b"\0" * (stride - RLE_WIDTH)
                       for y in reversed(range(RLE_HEIGHT))) for k in range(RLE_FRAMES)]
    size = len(frames[0])
    avih = struct.pack("<10I4I", 1000000 * SCALE // RATE, size * RATE, 0, 0x10, RLE_FRAMES, 0, 1, size,
                       RLE_WIDTH, RLE_HEIGHT, 0, 0, 0, 0)
    strh = (b"vids" + b"\0\0\0\0" + struct.pack("<IHHIIIIIIiI", 0, 0, 0, 0, SCALE, RATE, 0, RLE_FRAMES, size, -1, 0)
            + struct.pack("<4h", 0, 0, RLE_WIDTH, RLE_HEIGHT))
    strf = struct.pack("<IiiHHIIiiII", 40, RLE_WIDTH, RLE_HEIGHT, 1, 8, 0, size, 0, 0, 16, 0) + rle_palette()
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi_body = b""
    index = b""
    for data in frames:
        index += b"00db" + struct.pack("<III", 0x10, 4 + len(movi_body), len(data))
        movi_body += chunk(b"00db", data)
    body = b"AVI " + hdrl + lst(b"movi", movi_body) + chunk(b"idx1", index)
    with open(os.path.join(folder, "palette8.avi"), "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def hostile(kind, side):
    """A 24-bit clip of side x side pixels and one whole frame, damaged as kind says."""
    stride = (side * 3 + 3) & ~3
    size = stride * side
    whole = bytes((x * 7 + y) % 256 for y in range(side) for x in range(stride)) if side <= 64 else b"\x80" * size
    frames = 2 if kind == "other_code" else 1
    avih = struct.pack("<10I4I", 1000000 * SCALE // RATE, size * RATE, 0, 0x10, frames, 0, 1, size, side, side,
                       0, 0, 0, 0)
    strh = (b"vids" + b"\0\0\0\0" + struct.pack("<IHHIIIIIIiI", 0, 0, 0, 0, SCALE, RATE, 0, frames, 4, -1, 0)
            + struct.pack("<4h", 0, 0, side, side))
    strf = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, size, 0, 0, 0, 0)
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))

    def entry(fourcc, offset, length):
        return fourcc + struct.pack("<III", 0x10, offset, length)

    if kind == "other_code":
        movi_body = chunk(b"00wb", b"\xff" * 4) + chunk(b"00db", whole)
        indexes = [entry(b"00wb", 4, 4) + entry(b"00db", 4 + 12, size)]
    elif kind == "two_indexes":
        movi_body = chunk(b"00db", whole)
        indexes = [entry(b"00db", 4, 4), entry(b"00db", 4, size)]
    else:  # stream_past_count
        movi_body = chunk(b"00db", whole)
        indexes = [entry(b"00db", 4, size) + entry(b"01wb", 4, size)]
    body = b"AVI " + hdrl + lst(b"movi", movi_body) + b"".join(chunk(b"idx1", i) for i in indexes)
    return b"RIFF" + struct.pack("<I", len(body)) + body


HOSTILE = ("other_code", "two_indexes", "stream_past_count")


def write_hostile(folder, side):
    for kind in HOSTILE:
        with open(os.path.join(folder, kind + ".avi"), "wb") as out:
            out.write(hostile(kind, side))


if __name__ == "__main__":
    os.makedirs(sys.argv[1], exist_ok=True)
    if len(sys.argv) > 2:
        # A side given: only the index clips, at that side (the fuzz seeds are 64).
        write_hostile(sys.argv[1], int(sys.argv[2]))
    else:
        main(sys.argv[1])
        write_rle(sys.argv[1])
        write_plain8(sys.argv[1])
        write_hostile(sys.argv[1], 1024)
