#!/usr/bin/python3
"""Writes the small TrueType and OpenType fonts the text-layer tests read.

Usage: make_fixtures.py <output folder>

Fonts (all shapes are plain rectangles or single curves, so tests can predict points):
  quad_cap.ttf      TrueType outlines, 1000 units/em, OS/2 cap height 700; name records
                    include one undecodable family record ahead of the good ones.
  quad_nocap.ttf    TrueType, 2048 units/em, OS/2 version 1 (no cap height); the top of
                    "H" (1434) gives the cap height, 700 in 1/1000 em.
  nocap_noh.ttf     TrueType, no cap height and no "H": cap height is 0.72 x ascent.
  cubic.otf         CFF (cubic) outlines, cap height 700.
  huge.ttf          "X" is a glyph whose curves flatten to more than 65,536 points.
  noname.ttf        no "name" table.
  myfamily.ttf      family "MyFamily", style "Book" (copied under other file names).
  arabic_gsub.ttf   alef, beh, lam, meem with isol/init/medi/fina forms through GSUB,
                    and a lam-alef ligature through rlig.
  arabic_forms.ttf  the same letters without GSUB, mapping their presentation forms
                    (U+FE8D.., U+FEFB) instead.
  gsub_liga.ttf     a GSUB with only a "liga" feature (no joining features).
  gsub_truncated.ttf a GSUB table cut short.
  pair.ttc          a collection of quad_cap and myfamily.
  forty.ttc         a collection of forty copies of one small face.
"""

import os
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.ttCollection import TTCollection
from fontTools.ttLib.tables.DefaultTable import DefaultTable


def rect(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


# Each glyph: (advance, drawing function taking a pen).
def draw_notdef(pen):
    rect(pen, 50, 0, 450, 700)


def draw_empty(pen):
    pass


def draw_h(top):
    return lambda pen: rect(pen, 100, 0, 600, top)


def draw_quad_o(pen):
    # One quadratic segment from (0, 0) over (500, 1000) to (1000, 0), closed by a line.
    pen.moveTo((0, 0))
    pen.qCurveTo((500, 1000), (1000, 0))
    pen.closePath()


def draw_cubic_o(pen):
    pen.moveTo((0, 0))
    pen.curveTo((0, 500), (1000, 500), (1000, 0))
    pen.closePath()


def draw_d(pen):
    # A square plus a two-point contour, which the flattener drops.
    rect(pen, 0, 0, 500, 500)
    pen.moveTo((600, 0))
    pen.lineTo((600, 500))
    pen.closePath()


def draw_huge(pen):
    # 12,000 quadratic segments: 72,000 flattened points, beyond the per-glyph cap.
    n = 12000
    pen.moveTo((0, 0))
    pts = []
    for i in range(n):
        x = (i * 997) % 1000
        pts.append((x, 500 + (i % 2) * 100))
        pts.append((x, 0))
    # qCurveTo with many off-curve points would imply on-curve midpoints; emit explicit
    # segments instead.
    for i in range(0, len(pts), 2):
        pen.qCurveTo(pts[i], pts[i + 1])
    pen.closePath()


def tt_glyphs(glyph_set):
    glyphs, metrics = {}, {}
    for name, (adv, fn) in glyph_set.items():
        pen = TTGlyphPen(None)
        fn(pen)
        g = pen.glyph()
        coords = list(g.coordinates) if g.numberOfContours > 0 else []
        lsb = min((c[0] for c in coords), default=0)
        glyphs[name] = g
        metrics[name] = (adv, lsb)
    return glyphs, metrics


def build_tt(path, upem, glyph_set, cmap, family, style="Regular", cap=None, os2_version=4,
             ascent=800, descent=-200, names_hook=None, features=None, drop=()):
    fb = FontBuilder(upem, isTTF=True)
    order = list(glyph_set.keys())
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    glyphs, metrics = tt_glyphs(glyph_set)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent, descent=descent)
    fb.setupNameTable({"familyName": family, "styleName": style})
    os2 = dict(version=os2_version, sTypoAscender=ascent, sTypoDescender=descent,
               usWinAscent=ascent, usWinDescent=-descent)
    if cap is not None and os2_version >= 2:
        os2["sCapHeight"] = cap
        os2["sxHeight"] = cap * 2 // 3
    fb.setupOS2(**os2)
    fb.setupPost()
    font = fb.font
    if os2_version < 2:
        font["OS/2"].version = os2_version
    if names_hook:
        names_hook(font)
    if features:
        addOpenTypeFeaturesFromString(font, features)
    for tag in drop:
        del font[tag]
    font.save(path)
    return path


def undecodable_names(font):
    name = font["name"]
    # Table order sorts by platform first, so this Unicode-platform record with a lone
    # surrogate comes before every other family record.
    name.setName("X", 1, 0, 3, 0)
    bad = [r for r in name.names if (r.platformID, r.nameID) == (0, 1)][0]
    bad.string = b"\xd8\x00\x00A"
    name.setName("Fixture Quad", 1, 1, 0, 0)        # Mac Roman
    name.setName("Fixture Family", 16, 3, 1, 0x409)  # typographic family
    name.setName("Fixture Quad Regular", 4, 3, 1, 0x409)
    name.setName("Fixture Caf\u00e9", 4, 1, 0, 0)    # Mac Roman, a non-ASCII letter


def build_cff(path):
    fb = FontBuilder(1000, isTTF=False)
    order = [".notdef", "space", "H", "O"]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x20: "space", ord("H"): "H", ord("O"): "O"})
    draws = {".notdef": (500, draw_notdef), "space": (250, draw_empty),
             "H": (700, draw_h(700)), "O": (1000, draw_cubic_o)}
    charstrings, metrics = {}, {}
    for name, (adv, fn) in draws.items():
        pen = T2CharStringPen(adv, None)
        fn(pen)
        charstrings[name] = pen.getCharString()
        metrics[name] = (adv, 0)
    fb.setupCFF("FixtureCubic-Regular", {"FullName": "Fixture Cubic"}, charstrings, {})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Fixture Cubic", "styleName": "Regular"})
    fb.setupOS2(version=4, sTypoAscender=800, sTypoDescender=-200, usWinAscent=800,
                usWinDescent=200, sCapHeight=700, sxHeight=500)
    fb.setupPost()
    fb.save(path)


ARABIC_FEA = """
languagesystem DFLT dflt;
languagesystem arab dflt;
feature isol { sub alef by alef.isol; sub beh by beh.isol; sub lam by lam.isol; sub meem by meem.isol; } isol;
feature init { sub beh by beh.init; sub lam by lam.init; sub meem by meem.init; } init;
feature medi { sub beh by beh.medi; sub lam by lam.medi; sub meem by meem.medi; } medi;
feature fina { sub alef by alef.fina; sub beh by beh.fina; sub lam by lam.fina; sub meem by meem.fina; } fina;
feature rlig { sub lam.init alef.fina by lam_alef; sub lam.medi alef.fina by lam_alef.fina; } rlig;
"""

# Letter, code point, presentation forms (isolated, final, initial, medial).
ARABIC = [
    ("alef", 0x0627, (0xFE8D, 0xFE8E, None, None)),
    ("beh", 0x0628, (0xFE8F, 0xFE90, 0xFE91, 0xFE92)),
    ("lam", 0x0644, (0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0)),
    ("meem", 0x0645, (0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4)),
]


def arabic_glyphs():
    # Every form has its own advance so that tests can tell the forms apart.
    glyph_set = {".notdef": (500, draw_notdef), "space": (250, draw_empty)}
    adv = 300
    for name, _, _ in ARABIC:
        for form in ("", ".isol", ".fina", ".init", ".medi"):
            if name == "alef" and form in (".init", ".medi"):
                continue
            adv += 10
            glyph_set[name + form] = (adv, draw_h(600))
    glyph_set["lam_alef"] = (900, draw_h(600))
    glyph_set["lam_alef.fina"] = (910, draw_h(600))
    return glyph_set


def build_arabic(out):
    glyph_set = arabic_glyphs()
    cmap = {0x20: "space"}
    for name, cp, _ in ARABIC:
        cmap[cp] = name
    build_tt(os.path.join(out, "arabic_gsub.ttf"), 1000, glyph_set, cmap, "Fixture Arabic",
             cap=600, features=ARABIC_FEA)

    forms_cmap = dict(cmap)
    for name, _, forms in ARABIC:
        for cp, suffix in zip(forms, (".isol", ".fina", ".init", ".medi")):
            if cp is not None:
                forms_cmap[cp] = name + suffix
    forms_cmap[0xFEFB] = "lam_alef"
    forms_cmap[0xFEFC] = "lam_alef.fina"
    build_tt(os.path.join(out, "arabic_forms.ttf"), 1000, glyph_set, forms_cmap,
             "Fixture Arabic Forms", cap=600)


def latin_glyphs(cap_top=700):
    return {".notdef": (500, draw_notdef), "space": (250, draw_empty),
            "H": (700, draw_h(cap_top)), "O": (1000, draw_quad_o), "D": (700, draw_d)}


LATIN_CMAP = {0x20: "space", 0xA0: "space", ord("H"): "H", ord("O"): "O", ord("D"): "D"}


def build_collection(path, members):
    ttc = TTCollection()
    ttc.fonts = [TTFont(m) for m in members]
    ttc.save(path, shareTables=False)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_fixtures.py <output folder>")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)

    build_tt(p("quad_cap.ttf"), 1000, latin_glyphs(), LATIN_CMAP, "Fixture Quad", cap=700,
             names_hook=undecodable_names)
    nocap = {".notdef": (1024, draw_notdef), "space": (512, draw_empty),
             "H": (1434, draw_h(1434))}
    build_tt(p("quad_nocap.ttf"), 2048, nocap, {0x20: "space", ord("H"): "H"},
             "Fixture NoCap", os2_version=1, ascent=1638, descent=-410)
    noh = {".notdef": (500, draw_notdef), "space": (250, draw_empty),
           "O": (1000, draw_quad_o)}
    build_tt(p("nocap_noh.ttf"), 1000, noh, {0x20: "space", ord("O"): "O"},
             "Fixture NoH", os2_version=1, ascent=900, descent=-250)
    build_cff(p("cubic.otf"))
    huge = {".notdef": (500, draw_notdef), "X": (800, draw_huge)}
    build_tt(p("huge.ttf"), 1000, huge, {ord("X"): "X"}, "Fixture Huge", cap=700)
    build_tt(p("noname.ttf"), 1000, latin_glyphs(), LATIN_CMAP, "Fixture NoName", cap=700,
             drop=("name",))
    build_tt(p("myfamily.ttf"), 1000, latin_glyphs(), LATIN_CMAP, "MyFamily", style="Book",
             cap=700)
    build_arabic(out)
    build_tt(p("gsub_liga.ttf"), 1000, latin_glyphs(), LATIN_CMAP, "Fixture Liga", cap=700,
             features="feature liga { sub H O by D; } liga;")

    def truncated_gsub(font):
        gsub = DefaultTable("GSUB")
        # Version 1.0, script list at 10, feature list at 0x4000: far past the end.
        gsub.data = b"\x00\x01\x00\x00\x00\x0a\x40\x00\x00\x0e\x00\x00"
        font["GSUB"] = gsub
    build_tt(p("gsub_truncated.ttf"), 1000, latin_glyphs(), LATIN_CMAP, "Fixture Trunc", cap=700,
             names_hook=truncated_gsub)

    build_collection(p("pair.ttc"), [p("quad_cap.ttf"), p("myfamily.ttf")])
    build_collection(p("forty.ttc"), [p("nocap_noh.ttf")] * 40)


if __name__ == "__main__":
    main()
