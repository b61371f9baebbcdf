#!/usr/bin/env python3
# One-off converter of the start-up window's built-in font. The engine's own
# fonts live in the game data, which is not loaded while that window shows, so
# the window carries a small bitmap font of its own.
#
# Input: the public-domain X11 "fixed" 8x13 font as BDF, made from the Debian
# packages xfonts-base and pcf2bdf:
#   zcat /usr/share/fonts/X11/misc/8x13-ISO8859-1.pcf.gz > 8x13.pcf
#   pcf2bdf -o 8x13.bdf 8x13.pcf
# Output: src/Base/data/startup_font_8x16.bin, 95 glyphs (ASCII 32 to 126) of
# 16 rows, one byte a row, the leftmost pixel in bit 7. The 13 rows of a glyph
# sit one row below the cell's top, so lines of text get a little spacing.
#
# Usage: python3 tools/make_startup_font.py 8x13.bdf OUTPUT_FILE
import sys

FIRST, LAST, ROWS, TOP = 32, 126, 16, 1


def read_bdf(name):
    glyphs, ascent, code, bbx, rows = {}, None, None, None, None
    for line in open(name, encoding="ascii"):
        words = line.split()
        if not words:
            continue
        if words[0] == "FONT_ASCENT":
            ascent = int(words[1])
        elif words[0] == "ENCODING":
            code = int(words[1])
        elif words[0] == "BBX":
            bbx = [int(w) for w in words[1:5]]
        elif words[0] == "BITMAP":
            rows = []
        elif words[0] == "ENDCHAR":
            glyphs[code] = (bbx, rows)
            rows = None
        elif rows is not None:
            rows.append(int(words[0], 16))
    return ascent, glyphs


def main():
    ascent, glyphs = read_bdf(sys.argv[1])
    out = bytearray()
    for code in range(FIRST, LAST + 1):
        (width, height, xoff, yoff), rows = glyphs[code]
        if width > 8 or xoff < 0:
            sys.exit("glyph %d does not fit 8 pixels" % code)
        cell = [0] * ROWS
        first = TOP + ascent - (yoff + height)
        for i, bits in enumerate(rows):
            if 0 <= first + i < ROWS:
                cell[first + i] = (bits >> xoff) & 0xFF
        out += bytes(cell)
    with open(sys.argv[2], "wb") as f:
        f.write(out)


main()
