#!/usr/bin/env python3
"""Writes the demo's two glyph pictures as 4-bit uncompressed BMP files.

bulb.bmp  -- the title bar's light bulb, 18 x 18, magenta background
discs.bmp -- the section header's stacked discs, 20 x 12, blue background

With --hex, also prints each file's bytes as upper-case hexadecimal in lines
of 64 digits, ready to paste into a stored form layout, each block under a
line naming the file. "--hex bulb.bmp" prints only that file's hex, bare.
"""

import os
import struct
import sys

# Palettes in index order as RRGGBB.
BULB_PALETTE = [
    0x000000, 0xBF0000, 0x00BF00, 0xBFBF00, 0x0000BF, 0xBF00BF, 0x00BFBF, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]
DISCS_PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]

# Pixel maps, top row first: "." background, K black, G grey, S silver,
# Y yellow, W white.
BULB_ROWS = [
    "........GGG.......",
    "......GGYWYGG.....",
    ".....GWYWYWYWG....",
    "....GWWWWWWWWWG...",
    "...GWYWGWYWGWYWG..",
    "...GYWKGKKKGKWYG..",
    "...GWYWGSSSGWYWG..",
    "...GYWWGSSSGWWYG..",
    "....GYWYGSGYWYG...",
    ".....KWWGSGWWG....",
    "......GYGSGYWK....",
    "......KWGSGWK.....",
    "......GKKKKKK.....",
    "......KKWWSSK.....",
    "......GKKKKKK.....",
    "......KKWWSSK.....",
    "......GKKKKKG.....",
    ".......GGGGK......",
]
DISCS_ROWS = [
    "......GGKKKKGG......",
    ".....GSWWWWWSGG.....",
    ".....KWSSSSSSSK.....",
    ".....GGSSSSSSKG.....",
    ".....GGKKKKKKGG.....",
    ".....KWSSGGGGGK.....",
    ".....GGSSSSGGKG.....",
    ".....GGKKKKKKGG.....",
    ".....KWSSGGGGGK.....",
    ".....GGSSSSGGKG.....",
    "......GKKKKKKG......",
    "....................",
]

# Palette index of each map character; the two palettes order grey and
# silver differently and use different background entries.
BULB_INDEX = {".": 13, "K": 0, "G": 8, "S": 7, "Y": 11, "W": 15}
DISCS_INDEX = {".": 12, "K": 0, "G": 7, "S": 8, "W": 15}

# Colour each map character stands for, used to check the index tables.
CHAR_COLOUR = {"K": 0x000000, "G": 0x808080, "S": 0xC0C0C0, "Y": 0xFFFF00, "W": 0xFFFFFF}


def check_picture(name, rows, width, height, palette, index, background):
    if len(rows) != height or any(len(r) != width for r in rows):
        sys.exit(f"{name}: pixel map is not {width} x {height}")
    if palette[index["."]] != background:
        sys.exit(f"{name}: background index does not hold {background:06X}")
    for ch, colour in CHAR_COLOUR.items():
        if ch in index and palette[index[ch]] != colour:
            sys.exit(f"{name}: '{ch}' maps to {palette[index[ch]]:06X}, not {colour:06X}")
    unknown = set("".join(rows)) - set(index)
    if unknown:
        sys.exit(f"{name}: unknown map characters {sorted(unknown)}")
    if rows[-1][0] != ".":
        sys.exit(f"{name}: bottom-left pixel must be background")


def encode_bmp4(rows, palette, index):
    """A 4-bit BI_RGB file: 40-byte info header, 16 colours, bottom-up rows."""
    width, height = len(rows[0]), len(rows)
    stride = (width * 4 + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        packed = bytearray(stride)
        for x, ch in enumerate(row):
            packed[x // 2] |= index[ch] << (0 if x % 2 else 4)
        data += packed
    colour_table = b"".join(
        bytes((c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 0)) for c in palette)
    data_offset = 14 + 40 + len(colour_table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data),
                       2835, 2835, len(palette), 0)
    file_header = struct.pack("<2sIHHI", b"BM", data_offset + len(data), 0, 0, data_offset)
    return file_header + info + colour_table + bytes(data)


def hex_lines(data, digits_per_line=64):
    text = data.hex().upper()
    return [text[i:i + digits_per_line] for i in range(0, len(text), digits_per_line)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pictures = [
        ("bulb.bmp", BULB_ROWS, 18, 18, BULB_PALETTE, BULB_INDEX, 0xFF00FF),
        ("discs.bmp", DISCS_ROWS, 20, 12, DISCS_PALETTE, DISCS_INDEX, 0x0000FF),
    ]
    args = sys.argv[1:]
    show_hex = bool(args) and args[0] == "--hex"
    only = args[1] if show_hex and len(args) > 1 else None
    if (args and not show_hex) or len(args) > 2 or (
            only and only not in [p[0] for p in pictures]):
        sys.exit("usage: make_glyphs.py [--hex [bulb.bmp|discs.bmp]]")
    for name, rows, width, height, palette, index, background in pictures:
        check_picture(name, rows, width, height, palette, index, background)
        data = encode_bmp4(rows, palette, index)
        with open(os.path.join(here, name), "wb") as f:
            f.write(data)
        if show_hex and only in (None, name):
            if only is None:
                print(f"{name} ({len(data)} bytes)")
            print("\n".join(hex_lines(data)))


if __name__ == "__main__":
    main()
