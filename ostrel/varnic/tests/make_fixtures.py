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


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    colour_font(os.path.join(out, "colour.ttf"))


if __name__ == "__main__":
    main()
