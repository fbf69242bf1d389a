#!/usr/bin/python3
"""Transcribe the five built-in plot-style tables from the product's reference tables.

The reference document (Markdown) describes the tables in one table with the
columns name, kind, description and styles; the styles column is prose such as
"Color_1 to Color_255, each with greyscale on" or
'"Normal": the object style; "Black": colour black'. This script reads that
table and writes quorvane/doc/plotstyle_builtin_data.cpp. Texts are copied
exactly as they stand (runs of blanks included); a minus written as U+2212 is
read as a minus in numbers. Anything it does not understand stops it.

Usage: /usr/bin/python3 scripts/gen_plotstyle_builtin.py <reference document>
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "quorvane" / "doc" / "plotstyle_builtin_data.cpp"

SECTION = "Built-in plot-style tables"
HEADER = ["name", "kind", "description", "styles"]
KINDS = {"colour-dependent": "PlotStyleKind::ColorDependent", "named": "PlotStyleKind::Named"}
COLOURS = {"black": (0, 0, 0), "white": (255, 255, 255)}
EVERY = re.compile(r"^Color_1 to Color_255, each (.*)$")
NAMED_ENTRY = re.compile(r'^"([^"]*)":\s*(.*)$')


def fail(message):
    sys.exit(f"gen_plotstyle_builtin: {message}")


def cells(line):
    line = line.strip()
    if not (line.startswith("|") and line.endswith("|")):
        return None
    return [c.strip() for c in line[1:-1].split("|")]


def table_rows(text):
    lines = text.splitlines()
    start = next((i for i, l in enumerate(lines) if l.startswith("#") and SECTION in l), None)
    if start is None:
        fail(f"no section titled {SECTION!r}")
    for i in range(start + 1, len(lines)):
        if lines[i].startswith("# "):
            break
        if cells(lines[i]) == HEADER:
            rows = []
            for line in lines[i + 2:]:
                row = cells(line)
                if row is None:
                    return rows
                if len(row) != len(HEADER):
                    fail(f"row with {len(row)} cells: {line!r}")
                rows.append(row)
            return rows
    fail("no table with the columns " + ", ".join(HEADER))


def quoted(cell):
    if len(cell) < 2 or cell[0] != '"' or cell[-1] != '"':
        fail(f"expected a quoted text: {cell!r}")
    return cell[1:-1]


def number(text):
    return int(text.replace("\u2212", "-"))


def settings(phrase):
    """The property overrides a phrase names, as a dict of C++ designated initialisers."""
    phrase = re.sub(r"\s*\([^)]*\)", "", phrase).strip()  # explanations in brackets
    phrase = re.sub(r"^with\s+", "", phrase)
    out = {}
    for part in re.split(r"\s+and\s+", phrase):
        part = part.strip()
        m = re.fullmatch(r"(?:the )?colou?r (\w+)", part)
        if part == "the object style":
            continue
        if m:
            if m.group(1) not in COLOURS:
                fail(f"unknown colour {m.group(1)!r}")
            out["color"] = "color::Rgb{%d, %d, %d}" % COLOURS[m.group(1)]
        elif part in ("greyscale on", "grayscale on"):
            out["grayscale"] = "true"
        elif m := re.fullmatch(r"screening ([\u2212-]?\d+)", part):
            value = number(m.group(1))
            if not 0 <= value <= 100:
                fail(f"screening out of range: {part!r}")
            out["screening"] = str(value)
        elif m := re.fullmatch(r"lineweight ([\u2212-]?\d+)", part):
            value = number(m.group(1))
            if not 0 <= value <= 211:
                fail(f"lineweight out of range: {part!r}")
            out["lineweight"] = str(value)
        else:
            fail(f"cannot read the style phrase {part!r}")
    # Every member is spelled out: the object style's value where the phrase sets none.
    defaults = {"color": "std::nullopt", "grayscale": "false", "screening": "100", "lineweight": "std::nullopt"}
    return "{" + ", ".join(f".{k} = {out.get(k, v)}" for k, v in defaults.items()) + "}"


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def named_styles(cell):
    entries = []
    for item in cell.split(";"):
        m = NAMED_ENTRY.match(item.strip())
        if not m:
            fail(f"cannot read the named style {item.strip()!r}")
        entries.append((m.group(1), settings(m.group(2))))
    if not entries or entries[0][0] != "Normal":
        fail(f"a named table must list Normal first: {cell!r}")
    return entries


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = table_rows(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    if len(rows) != 5:
        fail(f"expected five tables, found {len(rows)}")
    style_lists, tables = [], []
    for index, (name, kind, description, styles) in enumerate(rows):
        kind_cpp = KINDS.get(kind) or fail(f"unknown kind {kind!r}")
        if kind == "named":
            entries = named_styles(styles)
            style_lists.append(f"constexpr Style STYLES_{index}[] = {{\n" +
                               "".join(f"    {{{cpp_string(n)}, {s}}},\n" for n, s in entries) + "};\n")
            every, span = settings("the object style"), f"STYLES_{index}"
        else:
            m = EVERY.match(styles) or fail(f"cannot read {styles!r}")
            every, span = settings(m.group(1)), "{}"
        tables.append(f"    {{{cpp_string(quoted(name))}, {kind_cpp}, {cpp_string(quoted(description))}, "
                      f"{every}, {span}}},\n")
    text = (
        "// Generated by scripts/gen_plotstyle_builtin.py from the product's reference tables; do not edit.\n\n"
        '#include "quorvane/doc/plotstyle_builtin_data.hpp"\n\n'
        "namespace quorvane::doc::plotstyle::builtin_data {\n"
        "namespace {\n\n" + "\n".join(style_lists) +
        "\nconstexpr Table TABLES_DATA[] = {\n" + "".join(tables) + "};\n\n"
        "}  // namespace\n\n"
        "constinit const std::span<const Table> TABLES{TABLES_DATA};\n\n"
        "}  // namespace quorvane::doc::plotstyle::builtin_data\n"
    )
    OUT.write_text(text, encoding="utf-8")
    print(f"{OUT}: {len(tables)} tables")


if __name__ == "__main__":
    main()
