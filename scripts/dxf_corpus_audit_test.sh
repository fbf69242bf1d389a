#!/usr/bin/env bash
# Saves every corpus file in the record-level round trip's forms and has the
# independent reader audit them all in one process. Without the corpus the
# test is skipped (exit 77), except on CI, where it must be there. Debian's
# own python3 is named on purpose: a version manager's interpreter first on
# PATH would lack the reader.
# Usage: dxf_corpus_audit_test.sh WRITER FOLDER CORPUS [--repaired]
set -euo pipefail
writer="$1"
folder="$2"
corpus="$3"
shift 3
if [ ! -d "$corpus" ]; then
    if [ "${CI:-}" = "true" ]; then
        echo "The DXF corpus is missing: $corpus" >&2
        exit 1
    fi
    echo "The DXF corpus is not beside the repository ($corpus); the audit is skipped."
    exit 77
fi
rm -rf "$folder"
"$writer" "$folder"
exec /usr/bin/python3 "$(dirname "$0")/dxf_corpus_audit.py" "$folder" "$corpus" "$@"
