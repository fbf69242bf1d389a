#!/usr/bin/env bash
# Writes the round-trip drawing in every release, ASCII and binary, and has the
# independent reader audit each file. Debian's own python3 is named on purpose:
# a version manager's interpreter first on PATH would lack the reader.
# Usage: dxf_audit_test.sh WRITER FOLDER
set -euo pipefail
writer="$1"
folder="$2"
rm -rf "$folder"
"$writer" "$folder"
exec /usr/bin/python3 "$(dirname "$0")/dxf_audit.py" "$folder"/*.dxf
