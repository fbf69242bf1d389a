#!/usr/bin/python3
"""Transcribe the frame-font symbols of feature control frames from the reference document.

The reference document (Markdown) lists the symbols in a table with the
columns value, letter, name and "further names accepted", and draws each one
in the unit square in a table with the columns symbol and "primitives in
order", written in words: "circle of radius R at (x, y)", "arc of radius R
about (x, y) from A to B", "polyline (x, y)–(x, y)...", "polylines ... and
...", "its arrowhead", "the arrowhead of the second, then that of the third".
This script reads both tables, checks the count, the letters and the order
against the prose, and writes quorvane/doc/gdt/gdt_symbol_data.cpp.

Names are copied byte for byte (UTF-8). A minus written as U+2212 is read as
a minus. Numbers are written as the decimals the text shows, so each becomes
the 64-bit float nearest to it; angles given as multiples of π are written as
k * PI / d. Anything the script does not understand stops it.

Usage: /usr/bin/python3 scripts/gen_gdt_symbols.py <reference document>
"""

import math
import pathlib
import re
import sys

from gen_common import MINUS, NUMBER, checked_cpp_string, fail, number, section, table_rows

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "quorvane" / "doc" / "gdt_symbol_data.cpp"

SYMBOL_SECTION = "Tolerance frames"
DRAWING_SECTION = "Tolerance frame layout and symbols"
SYMBOL_HEADER = ["value", "letter", "name", "further names accepted"]
DRAWING_HEADER = ["symbol", "primitives in order"]
DASH = "\u2013"
COUNT = re.compile(r"`GdtSymbol` has (\d+) values in this order")
LETTERS = re.compile(r"The symbol letters are the lower-case letters ([a-z]) to ([a-z]), ([a-z, ]+) and ([a-z]);")
POINT = r"\([^()]*\)"
CHAIN = re.compile(POINT + "(?:" + DASH + POINT + ")+")
CIRCLE = re.compile(r"^circle of radius (\S+) at (" + POINT + r")$")
ARC = re.compile(r"^arc of radius (\S+) about (" + POINT + r") from (\S+) to (\S+)$")
TWO = re.compile(r"^two polylines of length (\S+) at (\d+)° to the x axis, [^:]*: (.*)$")
ANGLE = re.compile(r"^(-?)(\d*)π(?:/(\d+))?$")
ORDINALS = {"first": 0, "second": 1, "third": 2}
ARROWS = re.compile(r"^the arrowhead of the (\w+), then that of the (\w+)$")


def angle(text):
    text = text.strip().replace(MINUS, "-")
    if NUMBER.match(text):
        return number(text), float(text)
    m = ANGLE.match(text)
    if not m:
        fail(f"not an angle: {text!r}")
    sign, k, d = m.group(1), m.group(2), m.group(3)
    source = ("-" if sign else "") + (f"{k}.0 * PI" if k else "PI") + (f" / {d}.0" if d else "")
    value = (-1 if sign else 1) * (int(k) if k else 1) * math.pi / (int(d) if d else 1)
    return source, value


def point(text):
    parts = text.strip()[1:-1].split(",")
    if len(parts) != 2:
        fail(f"expected (x, y): {text!r}")
    return [number(p) for p in parts]


def backticked(cell):
    if len(cell) < 3 or cell[0] != "`" or cell[-1] != "`":
        fail(f"expected a name between backticks: {cell!r}")
    return cell[1:-1]


# ---- the symbol table ------------------------------------------------------------------------

def quoted_names(cell):
    """The quoted names of a cell; a (U+XXXX) after a name must state its one character."""
    names = []
    for m in re.finditer(r'"([^"]*)"(?: \(U\+([0-9A-F]{4})\))?', cell):
        if m.group(2) and (len(m.group(1)) != 1 or ord(m.group(1)) != int(m.group(2), 16)):
            fail(f"{m.group(1)!r} is not U+{m.group(2)}")
        names.append(m.group(1))
    return names


def symbol_table(lines):
    rows = table_rows(lines, SYMBOL_HEADER)
    count = [int(m.group(1)) for m in (COUNT.search(l) for l in lines) if m]
    if count != [len(rows)]:
        fail(f"expected {count} symbols, found {len(rows)}")
    symbols = []
    for value, letter, name, further in rows:
        names = quoted_names(name)
        if len(names) != 1 or not name.startswith('"'):
            fail(f"expected one quoted name: {name!r}")
        if len(letter) != 1 or not letter.islower():
            fail(f"expected one small letter: {letter!r}")
        symbols.append((backticked(value), letter, names[0], quoted_names(further)))
    letters_prose = [m for m in (LETTERS.search(l) for l in lines) if m]
    if len(letters_prose) != 1:
        fail("the symbol letters are not stated")
    m = letters_prose[0]
    stated = {chr(c) for c in range(ord(m.group(1)), ord(m.group(2)) + 1)}
    stated |= {c.strip() for c in m.group(3).split(",")} | {m.group(4)}
    if stated != {s[1] for s in symbols} or len(stated) != len(symbols):
        fail("the letters of the table are not the stated symbol letters")
    spelled = [n for s in symbols for n in [s[2]] + s[3]]
    if len(spelled) != len(set(spelled)):
        fail("a name stands for two symbols")
    return symbols


# ---- the drawings ----------------------------------------------------------------------------

def chains(text):
    found = CHAIN.findall(text)
    rest = CHAIN.sub("", text)
    if re.sub(r"(, | and )", "", rest) != "":
        fail(f"not a list of polylines: {text!r}")
    return [[point(p) for p in c.split(DASH)] for c in found]


def drawing(symbol, cell):
    """Steps as C++ initialisers: (kind, points, radius, centre, start, end, polyline)."""
    steps, polylines = [], []

    def polyline(pts):
        steps.append(("Polyline", pts, "0.0", ["0.0", "0.0"], "0.0", "0.0", 0))
        polylines.append(pts)

    def arrowhead(index):
        if index >= len(polylines):
            fail(f"{symbol}: no polyline {index + 1} for an arrowhead")
        steps.append(("Arrowhead", None, "0.0", ["0.0", "0.0"], "0.0", "0.0", index))

    for item in cell.split("; "):
        if m := CIRCLE.match(item):
            steps.append(("Circle", None, number(m.group(1)), point(m.group(2)), "0.0", "0.0", 0))
        elif m := ARC.match(item):
            start, end = angle(m.group(3)), angle(m.group(4))
            steps.append(("Arc", None, number(m.group(1)), point(m.group(2)), start[0], end[0], 0))
        elif item.startswith("polyline "):
            found = chains(item[len("polyline "):])
            if len(found) != 1:
                fail(f"{symbol}: expected one polyline: {item!r}")
            polyline(found[0])
        elif item.startswith("polylines "):
            for c in chains(item[len("polylines "):]):
                polyline(c)
        elif m := TWO.match(item):
            found = chains(m.group(3))
            if len(found) != 2:
                fail(f"{symbol}: expected two polylines: {item!r}")
            for c in found:
                (x0, y0), (x1, y1) = [[float(v) for v in p] for p in c]
                if abs(math.hypot(x1 - x0, y1 - y0) - float(m.group(1))) > 1e-12 or \
                        abs(math.degrees(math.atan2(y1 - y0, x1 - x0)) - float(m.group(2))) > 1e-9:
                    fail(f"{symbol}: a polyline is not of length {m.group(1)} at {m.group(2)}°")
                polyline(c)
        elif item == "its arrowhead":
            if len(polylines) != 1:
                fail(f"{symbol}: 'its arrowhead' needs exactly one polyline")
            arrowhead(0)
        elif m := ARROWS.match(item):
            for word in m.groups():
                if word not in ORDINALS:
                    fail(f"{symbol}: unknown ordinal {word!r}")
                arrowhead(ORDINALS[word])
        else:
            fail(f"{symbol}: cannot read {item!r}")
    return steps


def drawing_source(n, steps):
    arrays, rows = [], []
    for k, (kind, pts, radius, centre, start, end, index) in enumerate(steps, 1):
        span = "{}"
        if pts is not None:
            arrays.append(f"constexpr Point DRAW_{n}_{k}[] = {{"
                          + ", ".join(f"{{{x}, {y}}}" for x, y in pts) + "};\n")
            span = f"DRAW_{n}_{k}"
        rows.append(f"    {{Step::{kind}, {span}, {radius}, {{{centre[0]}, {centre[1]}}}, {start}, {end}, {index}}},\n")
    return "".join(arrays) + f"constexpr DrawStep DRAW_{n}[] = {{\n" + "".join(rows) + "};\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    text = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    symbols = symbol_table(section(text, SYMBOL_SECTION))
    drawings = table_rows(section(text, DRAWING_SECTION), DRAWING_HEADER)
    if [backticked(d[0]) for d in drawings] != [s[0] for s in symbols]:
        fail("the drawings are not given for the symbols in their order")
    arrays, symbol_rows, drawing_rows = [], [], []
    for n, ((value, letter, name, further), (_, cell)) in enumerate(zip(symbols, drawings), 1):
        alias_span = "{}"
        if further:
            arrays.append(f"constexpr std::string_view ALIASES_{n}[] = {{"
                          + ", ".join(checked_cpp_string(a) for a in further) + "};\n")
            alias_span = f"ALIASES_{n}"
        symbol_rows.append(f"    {{GdtSymbol::{value}, '{letter}', {checked_cpp_string(name)}, {alias_span}}},\n")
        arrays.append(drawing_source(n, drawing(value, cell)))
        drawing_rows.append(f"    {{GdtSymbol::{value}, DRAW_{n}}},\n")
    out = (
        "// Generated by scripts/gen_gdt_symbols.py from the reference document; do not edit.\n\n"
        '#include "quorvane/doc/gdt/gdt_symbol_data.hpp"\n\n'
        "#include <numbers>\n\n"
        "namespace quorvane::doc::gdt::data {\n"
        "namespace {\n\n"
        "constexpr double PI = std::numbers::pi;\n\n"
        + "".join(arrays) +
        "\nconstexpr SymbolRow SYMBOLS_DATA[] = {\n" + "".join(symbol_rows) + "};\n\n"
        "constexpr DrawingRow DRAWINGS_DATA[] = {\n" + "".join(drawing_rows) + "};\n\n"
        "}  // namespace\n\n"
        "constinit const std::span<const SymbolRow> SYMBOLS{SYMBOLS_DATA};\n"
        "constinit const std::span<const DrawingRow> DRAWINGS{DRAWINGS_DATA};\n\n"
        "}  // namespace quorvane::doc::gdt::data\n"
    )
    OUT.write_text(out, encoding="utf-8")
    print(f"{OUT}: {len(symbol_rows)} symbols with their drawings")


if __name__ == "__main__":
    main()
