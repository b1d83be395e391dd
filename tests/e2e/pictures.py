# SPDX-License-Identifier: MIT
"""Small pictures in the formats the viewer reads, each in plain colours a screenshot can find."""
import struct
from pathlib import Path

RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 255, 0)


def _dib_rows(width, height, colour_at):
    """Bottom-up 24-bit rows padded to four bytes."""
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (-len(row) % 4)
        rows += row
    return bytes(rows)


def bitmap(width, height, colour_at):
    pixels = _dib_rows(width, height, colour_at)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def icon(size, colour_at, cursor=False):
    """One 32-bit image with its AND mask; a cursor adds a hot spot in the middle."""
    pixels = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b = colour_at(x, y)
            pixels += bytes((b, g, r, 255))
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask),
                       0, 0, 0, 0)
    image = info + bytes(pixels) + mask
    kind, planes, bits = (2, size // 2, size // 2) if cursor else (1, 1, 32)
    directory = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, planes, bits, len(image), 22)
    return directory + entry + image


def metafile(colour):
    """A placeable WMF: one filled rectangle over the whole picture, 1 inch square."""
    def record(function, *words):
        return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words),
                                                                          *words)
    r, g, b = colour
    body = (record(0x020B, 0, 0) + record(0x020C, 1440, 1440) +
            record(0x02FC, 0, r | (g << 8), b, 0) +        # CreateBrushIndirect, solid
            record(0x012D, 0) +                            # SelectObject
            record(0x041B, 1440, 1440, 0, 0) +             # Rectangle (bottom, right, top, left)
            record(0x0000))
    size_words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, size_words, 1, 8, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1440, 1440, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable[:20]):
        checksum ^= word
    placeable = placeable[:20] + struct.pack("<H", checksum)
    return placeable + header + body


def halves(left, right):
    return lambda x, y: left if x < 16 else right


def make_folder(folder: Path):
    folder.mkdir(parents=True)
    (folder / "alpha.ico").write_bytes(icon(32, halves(RED, BLUE)))
    (folder / "beta.ico").write_bytes(icon(32, halves(GREEN, YELLOW)))
    (folder / "gamma.cur").write_bytes(icon(32, halves(BLUE, RED), cursor=True))
    (folder / "delta.bmp").write_bytes(bitmap(32, 32, halves(YELLOW, GREEN)))
    (folder / "omega.wmf").write_bytes(metafile(BLUE))
    return folder
