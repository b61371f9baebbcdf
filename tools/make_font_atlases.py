#!/usr/bin/env python3
# One-off generator of the converter's built-in pictures under
# src/resources/data/: the three glyph atlases the fonts are coloured from and
# the gear sprite. It was run once and its output committed; the converted
# WAD's bytes depend on them, so regenerate only on purpose.
#
# The glyphs come from the public-domain "Fixed" bitmap fonts of X11's
# misc-misc collection (Debian package xfonts-base; every font used carries
# the notice "Public domain font.  Share and enjoy."), read through pcf2bdf
# (Debian package pcf2bdf). See src/resources/data/FONTS.txt.
#
# Usage: python3 tools/make_font_atlases.py OUTPUT_FOLDER
import gzip
import math
import os
import subprocess
import sys
import tempfile

MISC = "/usr/share/fonts/X11/misc"

# The large font's glyphs, in atlas order (the asterisk twice: glyph 79
# repeats glyph 72).
BIG_ORDER = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890"
             "`~!@#$%^&*()-_=+*/<>.,\\[]|;:'\"{}")
assert len(BIG_ORDER) == 94

BIG_W, BIG_H, BIG_CELL = 18, 1984, 21
DOS_SIDE, DOS_CELL = 256, 16
SMALL_SIDE, SMALL_CELL = 128, 8
GEAR_SIDE, GEAR_PATCH_SIZE = 64, 2913

FULL, RIM, SHADOW = 255, 200, 96


def read_bdf(name):
    """Glyphs of one font as {code: (rows of 0/1, width, height, xoff, yoff)} and its ascent."""
    with gzip.open(os.path.join(MISC, name + ".pcf.gz")) as f:
        pcf = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "font.pcf")
        out = os.path.join(tmp, "font.bdf")
        with open(src, "wb") as f:
            f.write(pcf)
        subprocess.run(["pcf2bdf", "-o", out, src], check=True)
        with open(out, encoding="latin-1") as f:
            lines = f.read().splitlines()
    if not any('COPYRIGHT "Public domain' in line for line in lines):
        sys.exit(name + " is not marked public domain")
    ascent = next(int(line.split()[1]) for line in lines if line.startswith("FONT_ASCENT"))
    glyphs = {}
    i = 0
    while i < len(lines):
        if not lines[i].startswith("STARTCHAR"):
            i += 1
            continue
        code = bbx = None
        i += 1
        while not lines[i].startswith("BITMAP"):
            key, *vals = lines[i].split()
            if key == "ENCODING":
                code = int(vals[0])
            elif key == "BBX":
                bbx = [int(v) for v in vals]
            i += 1
        i += 1
        w, h, xoff, yoff = bbx
        rows = []
        while not lines[i].startswith("ENDCHAR"):
            bits = int(lines[i], 16)
            nbits = len(lines[i]) * 4
            rows.append([(bits >> (nbits - 1 - x)) & 1 for x in range(w)])
            i += 1
        glyphs[code] = (rows, w, h, xoff, yoff)
    return glyphs, ascent


def glyph_mask(glyphs, ascent, code, cols, rows):
    """The glyph placed in a cols x rows box whose top row is the font's ascent line."""
    mask = [[0] * cols for _ in range(rows)]
    if code not in glyphs:
        return mask
    bitmap, w, h, xoff, yoff = glyphs[code]
    top = ascent - (yoff + h)
    for y in range(h):
        for x in range(w):
            if bitmap[y][x] and 0 <= top + y < rows and 0 <= xoff + x < cols:
                mask[top + y][xoff + x] = 1
    return mask


def big_atlas():
    glyphs, ascent = read_bdf("10x20")
    atlas = bytearray(BIG_W * BIG_H)  # column-major: y + BIG_H * x
    for number, char in enumerate(BIG_ORDER, start=1):
        mask = glyph_mask(glyphs, ascent, ord(char), BIG_W, BIG_CELL - 1)
        # Proportional: the ink starts in the first column.
        inked = [x for x in range(BIG_W) if any(row[x] for row in mask)]
        shift = inked[0] if inked else 0
        top = BIG_CELL * number - 17
        cell = [[0] * BIG_W for _ in range(BIG_CELL)]
        for y, row in enumerate(mask):
            for x in range(shift, BIG_W):
                if row[x]:
                    cell[y][x - shift] = 1
        for y in range(BIG_CELL):
            for x in range(BIG_W):
                if cell[y][x]:
                    # The lower right edge of a stroke is its rim; inside is full.
                    below = y + 1 < BIG_CELL and cell[y + 1][x]
                    right = x + 1 < BIG_W and cell[y][x + 1]
                    value = FULL if below and right else RIM
                elif y > 0 and x > 0 and cell[y - 1][x - 1]:
                    value = SHADOW
                else:
                    continue
                atlas[(top + y) + BIG_H * x] = value
    return atlas


def dos_atlas():
    glyphs, ascent = read_bdf("7x14")
    atlas = bytearray(DOS_SIDE * DOS_SIDE)  # column-major: y + 256 * x
    for code in range(33, 129):
        mask = glyph_mask(glyphs, ascent, code, 7, 14)
        cx, cy = DOS_CELL * (code % 16), DOS_CELL * (code // 16)
        for y in range(14):
            for x in range(14):
                if mask[y][x // 2]:  # doubled across: the glyph fills 14 x 14
                    atlas[(cy + 2 + y) + DOS_SIDE * (cx + 1 + x)] = FULL
    return atlas


def small_dos_atlas():
    glyphs, ascent = read_bdf("5x8")
    atlas = bytearray(SMALL_SIDE * SMALL_SIDE)  # row-major: 128 * y + x
    for code in range(33, 129):
        mask = glyph_mask(glyphs, ascent, code, 6, 8)
        cx, cy = SMALL_CELL * ((code - 1) % 16), SMALL_CELL * ((code - 1) // 16)
        for y in range(8):
            for x in range(6):
                # Emboldened: every stroke two pixels wide, as on a DOS screen.
                if mask[y][x] or (x > 0 and mask[y][x - 1]):
                    atlas[SMALL_SIDE * (cy + y) + cx + 1 + x] = FULL
    return atlas


def gear_mask(teeth, outer, root, hole, toothwidth):
    mask = [[0] * GEAR_SIDE for _ in range(GEAR_SIDE)]
    c = (GEAR_SIDE - 1) / 2
    for y in range(GEAR_SIDE):
        for x in range(GEAR_SIDE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx) * teeth / (2 * math.pi)
            tooth = abs(a - round(a)) < toothwidth
            if hole <= r <= (outer if tooth else root):
                mask[y][x] = 1
    return mask


def patch_size(mask):
    size = 8 + 4 * GEAR_SIDE
    for x in range(GEAR_SIDE):
        column = [mask[y][x] for y in range(GEAR_SIDE)]
        posts = sum(1 for y in range(GEAR_SIDE) if column[y] and (y == 0 or not column[y - 1]))
        size += 2 + 4 * posts + sum(column)
    return size


def gear():
    """A cog of the converter's own drawing, whose column-post picture has GEAR_PATCH_SIZE bytes."""
    best = None
    for teeth in (8, 10, 12):
        for outer in range(26, 32):
            for root in range(outer - 7, outer - 2):
                for hole in range(5, 12):
                    mask = gear_mask(teeth, outer + 0.5, root + 0.5, hole + 0.5, 0.22)
                    size = patch_size(mask)
                    if size <= GEAR_PATCH_SIZE and (best is None or size > best[0]):
                        best = (size, mask)
    size, mask = best
    # Grow posts by one pixel at their lower ends until the size is exact.
    for x in range(GEAR_SIDE):
        for y in range(GEAR_SIDE - 1):
            if size == GEAR_PATCH_SIZE:
                break
            if mask[y][x] and not mask[y + 1][x] and (y + 2 >= GEAR_SIDE or not mask[y + 2][x]):
                mask[y + 1][x] = 1
                size += 1
    assert patch_size(mask) == GEAR_PATCH_SIZE
    # Shaded as if lit from the upper left; 0 stays transparent.
    out = bytearray(GEAR_SIDE * GEAR_SIDE)  # column-major: y + 64 * x
    c = (GEAR_SIDE - 1) / 2
    for y in range(GEAR_SIDE):
        for x in range(GEAR_SIDE):
            if mask[y][x]:
                light = ((c - x) + (c - y)) / (2 * c)
                r = math.hypot(x - c, y - c)
                ring = 0.85 if 14 <= r <= 17 else 1.0
                out[y + GEAR_SIDE * x] = max(1, min(255, round((170 + 70 * light) * ring)))
    return out


def main():
    folder = sys.argv[1]
    for name, data in (("big_font_atlas.bin", big_atlas()), ("dos_font_atlas.bin", dos_atlas()),
                       ("dos_small_font_atlas.bin", small_dos_atlas()), ("gear_sprite.bin", gear())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
