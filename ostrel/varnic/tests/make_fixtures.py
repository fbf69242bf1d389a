"""Builds the small fonts the PDF library's tests draw with: a colour font whose glyphs
are COLR layers (one of them naming a palette entry past the palette's end) and enough
colour glyphs to need a second Type 3 font. Also a small CMYK print profile (the naive
ink formula, no press behind it), since Debian ships no free CMYK profile."""
import os
import struct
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


def paint_graph_font(path):
    """Colour glyphs drawn by version 1 paint graphs: a solid fill, a linear gradient,
    two layers one of them moved, a glyph that refers to itself and a sweep."""
    names = [".notdef", "box", "left", "right", "solid", "linear", "layers", "loop", "sweep"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({ord("A") + i: n for i, n in enumerate(names[4:])})
    glyphs = {n: rect(0, 0, 1000, 1000) for n in names}
    glyphs["left"] = rect(0, 0, 500, 1000)
    glyphs["right"] = rect(0, 0, 500, 1000)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (1000, 0) for n in names})
    fb.setupHorizontalHeader(ascent=1000, descent=0)
    fb.setupNameTable({"familyName": "Varnic Paint", "styleName": "Regular", "psName": "VarnicPaint-Regular"})
    fb.setupOS2(sTypoAscender=1000, sTypoDescender=0, usWinAscent=1000, usWinDescent=0)
    fb.setupPost()
    red_to_blue = {"Extend": "pad", "ColorStop": [{"StopOffset": 0.0, "PaletteIndex": 0, "Alpha": 1.0},
                                                  {"StopOffset": 1.0, "PaletteIndex": 1, "Alpha": 1.0}]}

    def solid(index):
        return {"Format": 2, "PaletteIndex": index, "Alpha": 1.0}

    def on(glyph, paint):
        return {"Format": 10, "Glyph": glyph, "Paint": paint}

    fb.font["COLR"] = buildCOLR({
        "solid": on("box", solid(0)),
        "linear": on("box", {"Format": 4, "ColorLine": red_to_blue,
                             "x0": 0, "y0": 0, "x1": 1000, "y1": 0, "x2": 0, "y2": 1000}),
        "layers": {"Format": 1, "Layers": [
            on("left", solid(0)),
            {"Format": 14, "dx": 500, "dy": 0, "Paint": on("right", solid(1))}]},
        "loop": {"Format": 1, "Layers": [on("box", solid(1)), {"Format": 11, "Glyph": "loop"}]},
        "sweep": on("box", {"Format": 8, "ColorLine": red_to_blue, "centerX": 500, "centerY": 500,
                            "startAngle": 0, "endAngle": 360}),
    }, version=1, glyphMap=fb.font.getReverseGlyphMap())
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


def naive_lab(c, m, y, k):
    """The Lab (D50) of the sRGB colour 1 - ink, black multiplying every channel."""
    rgb = [(1 - v) * (1 - k) for v in (c, m, y)]
    lin = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in rgb]
    # sRGB to XYZ, adapted to D50.
    x = 0.4360747 * lin[0] + 0.3850649 * lin[1] + 0.1430804 * lin[2]
    yy = 0.2225045 * lin[0] + 0.7168786 * lin[1] + 0.0606169 * lin[2]
    z = 0.0139322 * lin[0] + 0.0971045 * lin[1] + 0.7141733 * lin[2]
    white = (0.9642, 1.0, 0.8249)

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x / white[0]), f(yy / white[1]), f(z / white[2])
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def lab8(lab):
    l, a, b = lab
    clamp = lambda v: max(0, min(255, int(round(v))))
    return bytes([clamp(l * 255 / 100), clamp(a + 128), clamp(b + 128)])


def lut8(inputs, outputs, grid, clut):
    ramp = bytes(range(256))
    matrix = b"".join(struct.pack(">i", 65536 if i % 4 == 0 else 0) for i in range(9))
    return (b"mft1" + bytes(4) + bytes([inputs, outputs, grid, 0]) + matrix + ramp * inputs + clut +
            ramp * outputs)


def cmyk_profile(path):
    grid = 5
    steps = [i / (grid - 1) for i in range(grid)]
    to_lab = b"".join(lab8(naive_lab(c, m, y, k)) for c in steps for m in steps for y in steps for k in steps)
    # Lab back to ink: the grey component of 1 - rgb goes to black.
    from_lab = bytearray()
    for li in steps:
        for ai in steps:
            for bi in steps:
                l, a, b = li * 100, ai * 255 - 128, bi * 255 - 128
                fy = (l + 16) / 116
                finv = lambda t: t ** 3 if t > 6 / 29 else 3 * (6 / 29) ** 2 * (t - 4 / 29)
                x, yy, z = 0.9642 * finv(fy + a / 500), finv(fy), 0.8249 * finv(fy - b / 200)
                lin = [3.1338561 * x - 1.6168667 * yy - 0.4906146 * z,
                       -0.9787684 * x + 1.9161415 * yy + 0.0334540 * z,
                       0.0719453 * x - 0.2289914 * yy + 1.4052427 * z]
                rgb = [max(0.0, min(1.0, 12.92 * v if v <= 0.0031308 else 1.055 * max(v, 0) ** (1 / 2.4) - 0.055))
                       for v in lin]
                k = 1 - max(rgb)
                ink = [0.0 if k >= 1 else (1 - v - k) / (1 - k) for v in rgb] + [k]
                from_lab += bytes(max(0, min(255, int(round(v * 255)))) for v in ink)
    desc_text = b"Naive CMYK\0"
    tags = [
        (b"desc", b"desc" + bytes(4) + struct.pack(">I", len(desc_text)) + desc_text + bytes(4 + 4 + 2 + 1 + 67)),
        (b"cprt", b"text" + bytes(4) + b"No copyright, use freely\0"),
        (b"wtpt", b"XYZ " + bytes(4) + struct.pack(">iii", 63190, 65536, 54061)),
        (b"A2B0", lut8(4, 3, grid, to_lab)),
        (b"B2A0", lut8(3, 4, grid, bytes(from_lab))),
    ]
    offset = 128 + 4 + 12 * len(tags)
    table, data = b"", b""
    for sig, body in tags:
        table += sig + struct.pack(">II", offset + len(data), len(body))
        data += body + bytes((4 - len(body) % 4) % 4)
    header = (struct.pack(">I", 128 + len(table) + 4 + len(data)) + b"none" + bytes([2, 0x10, 0, 0]) + b"prtr" +
              b"CMYK" + b"Lab " + bytes(12) + b"acsp" + bytes(4 + 4 + 4 + 4 + 8 + 4) +
              struct.pack(">iii", 63190, 65536, 54061) + bytes(4 + 16 + 28))
    assert len(header) == 128
    with open(path, "wb") as f:
        f.write(header + struct.pack(">I", len(tags)) + table + data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    colour_font(os.path.join(out, "colour.ttf"))
    bitmap_font(os.path.join(out, "bitmap.ttf"))
    cmyk_profile(os.path.join(out, "naive_cmyk.icc"))
    paint_graph_font(os.path.join(out, "paint_graph.ttf"))


if __name__ == "__main__":
    main()
