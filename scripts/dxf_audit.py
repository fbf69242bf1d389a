#!/usr/bin/python3
"""Reads DXF files with an independent reader (Debian's python3-ezdxf) and audits them.

Usage: dxf_audit.py FILE...  Prints one line per file and exits 1 when any file
fails to read or its audit reports an error or a fix. The audit's command-line
form exits 0 even when it finds errors and cannot read binary DXF, so this goes
through the library's own API instead.
"""
import sys

import ezdxf


def audit(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # the reader raises several unrelated types
        return f"{path}: not read: {exc}"
    auditor = doc.audit()
    if auditor.errors or auditor.fixes:
        lines = [f"{path}: {len(auditor.errors)} errors, {len(auditor.fixes)} fixes"]
        for entry in list(auditor.errors) + list(auditor.fixes):
            lines.append(f"  {entry.code}: {entry.message}")
        return "\n".join(lines[:40])
    return None


def main(paths):
    failed = 0
    for path in paths:
        problem = audit(path)
        if problem:
            failed += 1
            print(problem)
        else:
            print(f"{path}: clean")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
