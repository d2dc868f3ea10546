#!/usr/bin/env python3
"""Generates resources/DEFAULTICONS, the list of default language icons.

Each line is "<name>=<hex>", the hexadecimal (upper-case) bytes of a 16 x 16
.ico file: a coloured tile with the language's two-letter initials drawn in a
small pixel font. The Information dialog offers these icons in its icon list,
in the order of this file. Run it again after changing the list; the output is
committed so the build needs no Python.
"""

import colorsys
import pathlib
import struct

# name, initials; the order is the order the dialog shows.
LANGUAGES = [
    ("Arabic", "AR"), ("Armenian", "HY"), ("Azeri", "AZ"),
    ("Belarusian Classic", "BC"), ("Belarusian Official", "BE"),
    ("Brazilian", "BR"), ("Bulgarian", "BG"), ("Catalan", "CA"),
    ("Croatian", "HR"), ("Czech", "CZ"), ("Eesti", "ET"), ("English", "EN"),
    ("Espanol-AR", "EA"), ("Espanol-ES", "ES"), ("Espanol-MX", "MX"),
    ("Farsi", "FA"), ("French", "FR"), ("Georgian", "KA"), ("German", "DE"),
    ("Hebrew", "HE"), ("Hungarian", "HU"), ("Indonesian", "ID"),
    ("Italian", "IT"), ("Japanese", "JA"), ("Kazakh", "KK"), ("Korean", "KO"),
    ("Kyrgyz", "KY"), ("Lithuanian", "LT"), ("Polish", "PL"),
    ("Portuguese", "PT"), ("Romanian", "RO"), ("Russian", "RU"),
    ("Serbian", "SR"), ("Chinese", "ZH"), ("Slovenian", "SL"),
    ("Swedish", "SV"), ("Tajik", "TG"), ("Tatar", "TT"), ("Thai", "TH"),
    ("Turkish", "TR"), ("Turkmen", "TK"), ("Ukrainian", "UK"), ("Uzbek", "UZ"),
]

# A 3 x 5 pixel font: five rows of three bits, most significant bit left.
FONT = {
    "A": (0b010, 0b101, 0b111, 0b101, 0b101), "B": (0b110, 0b101, 0b110, 0b101, 0b110),
    "C": (0b011, 0b100, 0b100, 0b100, 0b011), "D": (0b110, 0b101, 0b101, 0b101, 0b110),
    "E": (0b111, 0b100, 0b110, 0b100, 0b111), "F": (0b111, 0b100, 0b110, 0b100, 0b100),
    "G": (0b011, 0b100, 0b101, 0b101, 0b011), "H": (0b101, 0b101, 0b111, 0b101, 0b101),
    "I": (0b111, 0b010, 0b010, 0b010, 0b111), "J": (0b001, 0b001, 0b001, 0b101, 0b010),
    "K": (0b101, 0b110, 0b100, 0b110, 0b101), "L": (0b100, 0b100, 0b100, 0b100, 0b111),
    "M": (0b101, 0b111, 0b111, 0b101, 0b101), "N": (0b110, 0b101, 0b101, 0b101, 0b101),
    "O": (0b010, 0b101, 0b101, 0b101, 0b010), "P": (0b110, 0b101, 0b110, 0b100, 0b100),
    "Q": (0b010, 0b101, 0b101, 0b110, 0b011), "R": (0b110, 0b101, 0b110, 0b101, 0b101),
    "S": (0b011, 0b100, 0b010, 0b001, 0b110), "T": (0b111, 0b010, 0b010, 0b010, 0b010),
    "U": (0b101, 0b101, 0b101, 0b101, 0b111), "V": (0b101, 0b101, 0b101, 0b101, 0b010),
    "W": (0b101, 0b101, 0b111, 0b111, 0b101), "X": (0b101, 0b101, 0b010, 0b101, 0b101),
    "Y": (0b101, 0b101, 0b010, 0b010, 0b010), "Z": (0b111, 0b001, 0b010, 0b100, 0b111),
}

SIZE = 16


def tile(index, initials):
    """Returns 16 x 16 rows of (r, g, b, a), top row first."""
    hue = (index * 0.618033988749895) % 1.0
    r, g, b = (int(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.65, 0.80))
    light = (0.299 * r + 0.587 * g + 0.114 * b) > 150
    ink = (20, 20, 20) if light else (255, 255, 255)
    border = tuple(max(0, c - 60) for c in (r, g, b))
    pixels = [[(r, g, b, 255) for _ in range(SIZE)] for _ in range(SIZE)]
    for i in range(SIZE):  # a darker frame makes light tiles readable on white
        for x, y in ((i, 0), (i, SIZE - 1), (0, i), (SIZE - 1, i)):
            pixels[y][x] = border + (255,)
    # Two letters, each drawn at twice the font size: 6 + 2 + 6 pixels wide.
    for letter_index, letter in enumerate(initials):
        left = 1 + letter_index * 8
        for row, bits in enumerate(FONT[letter]):
            for col in range(3):
                if bits & (0b100 >> col):
                    for dy in range(2):
                        for dx in range(2):
                            pixels[3 + row * 2 + dy][left + col * 2 + dx] = ink + (255,)
    return pixels


def ico_bytes(pixels):
    """An .ico file with one 32-bit image (BGRA, bottom-up, plus AND mask)."""
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_row = 4  # 16 bits rounded up to 32 bits
    and_mask = bytes(mask_row * SIZE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + bytes(xor) + and_mask
    icon_dir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return icon_dir + entry + image


def main():
    lines = []
    for index, (name, initials) in enumerate(LANGUAGES):
        lines.append(name + "=" + ico_bytes(tile(index, initials)).hex().upper())
    out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "DEFAULTICONS"
    out.write_bytes("\r\n".join(lines).encode("ascii") + b"\r\n")
    print(f"wrote {len(lines)} icons to {out}")


if __name__ == "__main__":
    main()
