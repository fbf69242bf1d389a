"""Builds the small fonts the PDF library's tests draw with: a colour font whose glyphs
are COLR layers (one of them naming a palette entry past the palette's end) and enough
colour glyphs to need a second Type 3 font."""
import os
import sys

from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def rect(x0, y0, x1, y1):
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen.glyph()


def colour_font(path):
    count = 300
    names = [".notdef", "space", "left", "right", "plain"] + ["c%d" % i for i in range(count)] + ["odd"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {0x20: "space", 0x50: "plain", 0x58: "odd"}
    for i in range(count):
        cmap[0x4E00 + i] = "c%d" % i
    fb.setupCharacterMap(cmap)
    glyphs = {n: rect(50, 0, 550, 700) for n in names}
    glyphs["space"] = TTGlyphPen(None).glyph()
    glyphs["left"] = rect(50, 0, 300, 700)
    glyphs["right"] = rect(300, 0, 550, 700)
    fb.setupGlyf(glyphs)
    # Left side bearings equal each glyph's xMin, as readers place outlines by them.
    metrics = {n: (600, 50) for n in names}
    metrics["space"] = (600, 0)
    metrics["right"] = (600, 300)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Varnic Colour", "styleName": "Regular",
                       "psName": "VarnicColour-Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    layers = {"c%d" % i: [("left", 0), ("right", 1)] for i in range(count)}
    layers["odd"] = [("left", 0), ("right", 7)]  # palette has two entries
    fb.font["COLR"] = buildCOLR(layers, version=0)
    fb.font["CPAL"] = buildCPAL([[(1.0, 0.0, 0.0, 1.0), (0.0, 0.0, 1.0, 1.0)]])
    fb.save(path)


def png_rgba(width, height, pixel):
    """A minimal RGBA PNG whose pixels come from pixel(x, y)."""
    import struct
    import zlib

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def bitmap_font(path):
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables.sbixGlyph import Glyph
    from fontTools.ttLib.tables.sbixStrike import Strike

    names = [".notdef", "space", "dot"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", 0x2022: "dot"})
    fb.setupGlyf({n: TTGlyphPen(None).glyph() for n in names})
    fb.setupHorizontalMetrics({n: (1000, 0) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Varnic Bitmap", "styleName": "Regular", "psName": "VarnicBitmap-Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    sbix = newTable("sbix")
    strike = Strike(ppem=16, resolution=72)
    # A red disc on a transparent square.
    image = png_rgba(16, 16, lambda x, y: (220, 0, 0, 255) if (x - 7.5) ** 2 + (y - 7.5) ** 2 < 49 else (0, 0, 0, 0))
    strike.glyphs["dot"] = Glyph(glyphName="dot", graphicType="png ", originOffsetX=0, originOffsetY=0,
                                 imageData=image)
    sbix.strikes[16] = strike
    fb.font["sbix"] = sbix
    fb.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    colour_font(os.path.join(out, "colour.ttf"))
    bitmap_font(os.path.join(out, "bitmap.ttf"))


if __name__ == "__main__":
    main()
