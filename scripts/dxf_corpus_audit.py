#!/usr/bin/python3
"""Audits the saved corpus files with an independent reader (Debian's python3-ezdxf).

Usage: dxf_corpus_audit.py FOLDER CORPUS [--repaired]

FOLDER holds the files dxf_corpus_writer saved, each named after its sample
("misc__small_r13.dxf.R2000.dxf" comes from CORPUS/misc/small_r13.dxf). Every
saved file must read with no audit error and need no more fixes than its
sample needed. One process reads them all, each sample once. With
--repaired the files are the drawings the audit pass repaired, and the
samples known to fail are those of KNOWN_REPAIRED.
"""
import os
import sys

import ezdxf


# Samples whose saved files still fail, each with the reason; a listed sample
# whose files pass fails the run, so that the list only shrinks.
KNOWN = {
    "misc/ASCII_R12.dxf": "its layer names hold \\U+ escapes, which the independent reader refuses in the "
    "original as well; release 2000 text keeps them",
    "misc/recover01.dxf": "its texts name the text style ROMANS, which the file does not define; the writer "
    "keeps the name, and the independent reader cannot read the original to compare",
}


# The repaired drawings are saved as release 2018 text only, where the escaped
# layer names read, and the audit pass gives texts an undefined style no more.
KNOWN_REPAIRED = {}


def audit(path):
    """(errors, fixes, messages), or a text saying why the file could not be audited."""
    try:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
    except Exception as exc:  # the reader and its audit raise several unrelated types
        return f"not audited: {type(exc).__name__}: {exc}"
    messages = [f"  {e.code}: {e.message}" for e in list(auditor.errors) + list(auditor.fixes)]
    return len(auditor.errors), len(auditor.fixes), messages


def sample_of(name):
    stem = name.rsplit(".", 2)[0]
    return stem.replace("__", os.sep)


def main(folder, corpus, known):
    samples = {}
    listed_failing = set()
    passed = failed = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".dxf"):
            continue
        sample = sample_of(name)
        if sample not in samples:
            samples[sample] = audit(os.path.join(corpus, sample))
        before = samples[sample]
        after = audit(os.path.join(folder, name))
        allowed = before[1] if isinstance(before, tuple) else 0
        if isinstance(after, str):
            problem = after
        elif after[0] or after[1] > allowed:
            problem = f"{after[0]} errors, {after[1]} fixes (the sample needed {allowed})\n" + "\n".join(after[2][:20])
        else:
            problem = None
        if problem and sample in known:
            listed_failing.add(sample)
            passed += 1
            print(f"{name}: known: {known[sample]}")
        elif problem:
            failed += 1
            print(f"{name}: {problem}")
        else:
            passed += 1
    for sample in sorted(set(known) & set(samples) - listed_failing):
        failed += 1
        print(f"{sample}: listed as failing but its files pass; remove it from KNOWN")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--repaired"):
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], KNOWN_REPAIRED if len(sys.argv) == 4 else KNOWN))
