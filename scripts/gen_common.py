"""Reading helpers shared by the scripts that transcribe built-in data from the reference document.

The reference document is Markdown: sections open with a top-level heading
"# <number>: <title>", data stands in pipe tables, and numbers may use U+2212
for a minus. Every helper stops the calling script with a message prefixed by
the script's name when the text is not what it expects, so a change in the
document can never slip silently into generated source.
"""

import pathlib
import re
import sys

MINUS = "\u2212"
NUMBER = re.compile(r"^-?\d+(\.\d+)?$")


def fail(message):
    sys.exit(f"{pathlib.Path(sys.argv[0]).stem}: {message}")


def cells(line):
    line = line.strip()
    if not (line.startswith("|") and line.endswith("|")):
        return None
    return [c.strip() for c in line[1:-1].split("|")]


def section(text, title):
    """The lines of the section whose heading ends with the title, up to the next top-level heading."""
    lines = text.splitlines()
    start = next((i for i, l in enumerate(lines) if l.startswith("# ") and l.endswith(": " + title)), None)
    if start is None:
        fail(f"no section titled {title!r}")
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("# ")), len(lines))
    return lines[start + 1:end]


def table_rows(lines, header):
    """The cells of each row of the first table with this header; every row must have as many cells."""
    for i, line in enumerate(lines):
        if cells(line) == header:
            rows = []
            for row_line in lines[i + 2:]:
                row = cells(row_line)
                if row is None:
                    break
                if len(row) != len(header):
                    fail(f"row with {len(row)} cells: {row_line!r}")
                rows.append(row)
            return rows
    fail("no table with the columns " + ", ".join(header))


def number(text):
    """A decimal as C++ source, with a real minus and always a decimal point."""
    text = text.strip().replace(MINUS, "-")
    if not NUMBER.match(text):
        fail(f"not a decimal number: {text!r}")
    return text if "." in text else text + ".0"


def control_free(text, shown):
    """The text, refused when it holds a control character; `shown` is what the message quotes."""
    if any(ord(c) < 0x20 or ord(c) == 0x7F for c in text):
        fail(f"control character in {shown!r}")
    return text


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def checked_cpp_string(text):
    return cpp_string(control_free(text, text))
