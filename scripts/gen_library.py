#!/usr/bin/python3
"""Transcribe the built-in linetype and hatch-pattern libraries from the reference tables.

The reference document (Markdown) gives the linetypes in a table with the
columns #, Name, Description and Lengths, and the hatch patterns in a table
with the columns #, Name, Description and Lines. This script reads both tables,
the prose that completes them (the one text element of a linetype, the symbols
a pattern uses for a value, the counts) and writes
quorvane/doc/library/library_data.cpp.

Texts are copied byte for byte (runs of blanks included); a minus written as
U+2212 is read as a minus in numbers. Lengths marked "(mm)" are whole
millimetres and are written as millimetres divided by 25.4, which the compiler
rounds once, as a 64-bit float division. Other numbers are written as the
decimals the tables show, so each becomes the 64-bit float nearest to it.
Anything the script does not understand stops it.

Usage: /usr/bin/python3 scripts/gen_library.py <reference document>
"""

import math
import pathlib
import re
import sys

from gen_common import control_free, cpp_string, fail, number, section, table_rows

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "quorvane" / "doc" / "library_data.cpp"

LINETYPE_SECTION = "Standard linetypes"
PATTERN_SECTION = "Standard hatch patterns"
LINETYPE_HEADER = ["#", "Name", "Description", "Lengths"]
PATTERN_HEADER = ["#", "Name", "Description", "Lines"]
LINE_SEPARATOR = " \u2014 "
TEXT_ELEMENT = re.compile(
    r'^(\d+)\. A gap of [\d.]+ \(length (\S+)\) that carries the text "([^"]*)" in the text style "([^"]*)", '
    r"with scale (\S+), rotation (\S+), x offset (\S+), y offset (\S+), no shape and the absolute flag false\.$")
SYMBOL = re.compile(r"^- (\w) in (\S+) is the 64-bit float nearest to the square root of one half, ([\d.]+)\.$")
DESCRIPTION_LENGTH = re.compile(r"^The description of (\S+) is (\d+) characters")


def stated_count(lines, pattern):
    for line in lines:
        m = re.search(pattern, line)
        if m:
            return int(m.group(1))
    fail(f"no count matching {pattern!r}")


def quoted(cell):
    if len(cell) < 2 or cell[0] != '"' or cell[-1] != '"':
        fail(f"expected a quoted text: {cell!r}")
    return control_free(cell[1:-1], cell)


def cpp_list(values):
    return "{" + ", ".join(values) + "}"


# ---- linetypes -------------------------------------------------------------------------------

def text_elements(lines):
    """The text elements the prose spells out: {element number (from 1): fields}."""
    found = {}
    for line in lines:
        m = TEXT_ELEMENT.match(line.strip())
        if m:
            found[int(m.group(1))] = {
                "length": number(m.group(2)), "text": m.group(3), "style": m.group(4),
                "scale": number(m.group(5)), "rotation": number(m.group(6)),
                "x_offset": number(m.group(7)), "y_offset": number(m.group(8)),
            }
    return found


def lengths(cell):
    """The lengths as C++ source, and the indices of the elements marked "(with text)"."""
    millimetres = cell.startswith("(mm) ")
    if millimetres:
        cell = cell[len("(mm) "):]
    values, texts = [], []
    for index, item in enumerate(cell.split(",")):
        item = item.strip()
        if item.endswith(" (with text)"):
            texts.append(index)
            item = item[: -len(" (with text)")]
        value = number(item)
        values.append(f"{value} / 25.4" if millimetres else value)
    return values, texts


def numbered_rows(lines, header):
    rows = table_rows(lines, header)
    for n, row in enumerate(rows, 1):
        if row[0] != str(n):
            fail(f"row {n} is numbered {row[0]!r}")
    return rows


def linetype_tables(lines):
    rows = numbered_rows(lines, LINETYPE_HEADER)
    expected = stated_count(lines, r"`standard_linetypes` returns these (\d+) records")
    if len(rows) != expected:
        fail(f"expected {expected} linetypes, found {len(rows)}")
    spelled = text_elements(lines)
    arrays, entries, used = [], [], 0
    for n, (_, name, description, cell) in enumerate(rows, 1):
        values, texts = lengths(cell)
        arrays.append(f"constexpr double LT_{n}[] = {cpp_list(values)};\n")
        text_span = "{}"
        if texts:
            if len(texts) != 1 or texts[0] + 1 not in spelled:
                fail(f"{name}: its text element is not spelled out")
            t = spelled[texts[0] + 1]
            if t["length"] != values[texts[0]]:
                fail(f"{name}: the text element's length differs from the table")
            used += 1
            arrays.append(f"constexpr DashText LT_{n}_TEXTS[] = {{{{{texts[0]}, {cpp_string(t['text'])}, "
                          f"{cpp_string(t['style'])}, {t['scale']}, {t['rotation']}, {t['x_offset']}, "
                          f"{t['y_offset']}}}}};\n")
            text_span = f"LT_{n}_TEXTS"
        entries.append(f"    {{{cpp_string(name)}, {cpp_string(quoted(description))}, LT_{n}, {text_span}}},\n")
    if used != len(spelled):
        fail("a text element is spelled out for no linetype of the table")
    check_description_lengths(lines, rows)
    return arrays, entries


def check_description_lengths(lines, rows):
    by_name = {row[1]: quoted(row[2]) for row in rows}
    for line in lines:
        m = DESCRIPTION_LENGTH.match(line.strip())
        if m and len(by_name.get(m.group(1), "")) != int(m.group(2)):
            fail(f"the description of {m.group(1)} is not {m.group(2)} characters")


# ---- hatch patterns --------------------------------------------------------------------------

def symbols(lines):
    """Values the table names by a letter: {(pattern, letter): C++ source}."""
    out = {}
    for line in lines:
        m = SYMBOL.match(line.strip())
        if m:
            if float(m.group(3)) != math.sqrt(0.5):
                fail(f"{m.group(3)} is not the 64-bit float nearest to the square root of one half")
            out[(m.group(2), m.group(1))] = m.group(3)
    return out


def pair(text, pattern, named):
    text = text.strip()
    if not (text.startswith("(") and text.endswith(")")):
        fail(f"{pattern}: expected (x, y): {text!r}")
    parts = [p.strip() for p in text[1:-1].split(",")]
    if len(parts) != 2:
        fail(f"{pattern}: expected two values: {text!r}")
    return [named[(pattern, p)] if (pattern, p) in named else number(p) for p in parts]


def pattern_line(text, pattern, named):
    fields = text.split(";")
    if len(fields) != 4:
        fail(f"{pattern}: expected angle; origin; delta; dashes: {text!r}")
    angle = number(fields[0])
    origin = pair(fields[1], pattern, named)
    delta = pair(fields[2], pattern, named)
    dashes = [] if fields[3].strip() == "none" else [number(d) for d in fields[3].split(",")]
    return angle, origin, delta, dashes


def pattern_tables(lines):
    rows = numbered_rows(lines, PATTERN_HEADER)
    expected = stated_count(lines, r"`standard_patterns` returns these (\d+) patterns")
    if len(rows) != expected:
        fail(f"expected {expected} patterns, found {len(rows)}")
    named = symbols(lines)
    arrays, entries, total = [], [], 0
    for n, (_, name, description, cell) in enumerate(rows, 1):
        items = [] if cell == "no lines" else cell.split(LINE_SEPARATOR)
        line_rows = []
        for k, item in enumerate(items, 1):
            angle, origin, delta, dashes = pattern_line(item, name, named)
            dash_span = "{}"
            if dashes:
                arrays.append(f"constexpr double PAT_{n}_{k}[] = {cpp_list(dashes)};\n")
                dash_span = f"PAT_{n}_{k}"
            line_rows.append(f"    {{{angle}, {origin[0]}, {origin[1]}, {delta[0]}, {delta[1]}, {dash_span}}},\n")
        line_span = "{}"
        if line_rows:
            arrays.append(f"constexpr PatternLineRow PAT_{n}[] = {{\n" + "".join(line_rows) + "};\n")
            line_span = f"PAT_{n}"
        total += len(line_rows)
        entries.append(f"    {{{cpp_string(name)}, {cpp_string(quoted(description))}, {line_span}}},\n")
    expected_lines = stated_count(lines, r"with (\d+) lines in all")
    if total != expected_lines:
        fail(f"expected {expected_lines} pattern lines, found {total}")
    return arrays, entries, total


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    text = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    lt_arrays, lt_entries = linetype_tables(section(text, LINETYPE_SECTION))
    pat_arrays, pat_entries, total = pattern_tables(section(text, PATTERN_SECTION))
    out = (
        "// Generated by scripts/gen_library.py from the reference tables; do not edit.\n\n"
        '#include "quorvane/doc/library/library_data.hpp"\n\n'
        "namespace quorvane::doc::library::data {\n"
        "namespace {\n\n"
        + "".join(lt_arrays) +
        "\nconstexpr LinetypeRow LINETYPES_DATA[] = {\n" + "".join(lt_entries) + "};\n\n"
        + "".join(pat_arrays) +
        "\nconstexpr PatternRow PATTERNS_DATA[] = {\n" + "".join(pat_entries) + "};\n\n"
        "}  // namespace\n\n"
        "constinit const std::span<const LinetypeRow> LINETYPES{LINETYPES_DATA};\n"
        "constinit const std::span<const PatternRow> PATTERNS{PATTERNS_DATA};\n\n"
        "}  // namespace quorvane::doc::library::data\n"
    )
    OUT.write_text(out, encoding="utf-8")
    print(f"{OUT}: {len(lt_entries)} linetypes, {len(pat_entries)} patterns with {total} lines")


if __name__ == "__main__":
    main()
