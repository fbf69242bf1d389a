#!/usr/bin/python3
"""Transcribe the built-in annotation scales from the reference document.

The reference document (Markdown) builds the metric scales in two runs of
numbers ("For each x of ...") and lists the names they give; the imperial
scales are those followed by a table of architectural scales with the columns
#, name, paperUnits, drawingUnits and ratio. This script reads the runs, checks
the names they give against the listed ones, reads the table, checks its
numbering and its ratios, and writes quorvane/doc/anno_scale_data.cpp.

Names are copied byte for byte. Numbers are written as the decimals the text
shows, so each becomes the 64-bit float nearest to it. Anything the script
does not understand stops it.

Usage: /usr/bin/python3 scripts/gen_anno_scales.py <reference document>
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "quorvane" / "doc" / "anno_scale_data.cpp"

SECTION = "Annotation scales"
TABLE_HEADER = ["#", "name", "`paperUnits`", "`drawingUnits`", "ratio"]
MINUS = "\u2212"
NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
REDUCTIONS = re.compile(r'^1\. For each x of ([\d, ]+): name "([^"]*)" followed by x, `paperUnits` 1, `drawingUnits` x\.$')
ENLARGEMENTS = re.compile(r'^2\. For each x of ([\d, ]+): name x followed by "([^"]*)", `paperUnits` x, `drawingUnits` 1\.$')
LISTED = re.compile(r"^The number is written .* The resulting (\d+) names, in order: (.*)\.$")
METRIC_COUNT = re.compile(r"`metric_scales` \((\d+) scales\)")
IMPERIAL_COUNT = re.compile(r"`imperial_scales` \| none \| list of (\d+) `AnnoScale`")


def fail(message):
    sys.exit(f"gen_anno_scales: {message}")


def cells(line):
    line = line.strip()
    if not (line.startswith("|") and line.endswith("|")):
        return None
    return [c.strip() for c in line[1:-1].split("|")]


def section(text, title):
    lines = text.splitlines()
    start = next((i for i, l in enumerate(lines) if l.startswith("# ") and l.endswith(": " + title)), None)
    if start is None:
        fail(f"no section titled {title!r}")
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("# ")), len(lines))
    return lines[start + 1:end]


def one_match(lines, pattern, what):
    found = [m for m in (pattern.search(l.strip()) for l in lines) if m]
    if len(found) != 1:
        fail(f"expected one {what}, found {len(found)}")
    return found[0]


def number(text):
    text = text.strip().replace(MINUS, "-")
    if not NUMBER.match(text):
        fail(f"not a decimal number: {text!r}")
    return text if "." in text else text + ".0"


def cpp_string(text):
    if any(ord(c) < 0x20 or ord(c) == 0x7F for c in text):
        fail(f"control character in {text!r}")
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def run(values):
    xs = [v.strip() for v in values.split(",")]
    for x in xs:
        if not x.isdigit():
            fail(f"not a whole number: {x!r}")
    return xs


def metric(lines):
    red = one_match(lines, REDUCTIONS, "run of reductions")
    enl = one_match(lines, ENLARGEMENTS, "run of enlargements")
    rows = [(red.group(2) + x, "1.0", number(x)) for x in run(red.group(1))]
    rows += [(x + enl.group(2), number(x), "1.0") for x in run(enl.group(1))]
    listed = one_match(lines, LISTED, "list of resulting names")
    names = re.findall(r'"([^"]*)"', listed.group(2))
    if int(listed.group(1)) != len(names) or names != [r[0] for r in rows]:
        fail("the runs do not give the listed names")
    count = int(one_match(lines, METRIC_COUNT, "metric count").group(1))
    if count != len(rows):
        fail(f"expected {count} metric scales, found {len(rows)}")
    return rows


def architectural(lines, first):
    for i, line in enumerate(lines):
        if cells(line) == TABLE_HEADER:
            rows = []
            for row_line in lines[i + 2:]:
                row = cells(row_line)
                if row is None:
                    break
                if len(row) != len(TABLE_HEADER):
                    fail(f"row with {len(row)} cells: {row_line!r}")
                n, name, paper, drawing, ratio = row
                if n != str(first + len(rows)):
                    fail(f"row {first + len(rows)} is numbered {n!r}")
                if len(name) < 2 or name[0] != "`" or name[-1] != "`":
                    fail(f"expected a name between backticks: {name!r}")
                p, d = number(paper), number(drawing)
                if float(d) / float(p) != float(number(ratio)):
                    fail(f"{name}: the ratio is not {ratio}")
                rows.append((name[1:-1], p, d))
            return rows
    fail("no table with the columns " + ", ".join(TABLE_HEADER))


def rows_source(rows):
    return "".join(f"    {{{cpp_string(n)}, {p}, {d}}},\n" for n, p, d in rows)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lines = section(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"), SECTION)
    met = metric(lines)
    arch = architectural(lines, len(met) + 1)
    imperial = int(one_match(lines, IMPERIAL_COUNT, "imperial count").group(1))
    if len(met) + len(arch) != imperial:
        fail(f"expected {imperial} imperial scales, found {len(met) + len(arch)}")
    out = (
        "// Generated by scripts/gen_anno_scales.py from the reference document; do not edit.\n\n"
        '#include "quorvane/doc/anno_scale_data.hpp"\n\n'
        "namespace quorvane::doc::anno_data {\n"
        "namespace {\n\n"
        "constexpr ScaleRow METRIC_DATA[] = {\n" + rows_source(met) + "};\n\n"
        "constexpr ScaleRow ARCHITECTURAL_DATA[] = {\n" + rows_source(arch) + "};\n\n"
        "}  // namespace\n\n"
        "constinit const std::span<const ScaleRow> METRIC{METRIC_DATA};\n"
        "constinit const std::span<const ScaleRow> ARCHITECTURAL{ARCHITECTURAL_DATA};\n\n"
        "}  // namespace quorvane::doc::anno_data\n"
    )
    OUT.write_text(out, encoding="utf-8")
    print(f"{OUT}: {len(met)} metric scales, {len(arch)} architectural scales")


if __name__ == "__main__":
    main()
