#!/usr/bin/env bash
# Fuzzes a DXF reader with libFuzzer for a while.
#   scripts/fuzz.sh [tag|file|payload] [seconds]     default: tag, 180 seconds
#   tag:  the tag reader (ASCII and binary), seeds in ostrel/dxf/fuzz/corpus/
#   file: the whole-file reader through to the drawing, with a write and a read
#         back of the result; seeds in quorvane/io/fuzz/corpus/, plus the small
#         sample files of ../shared/corpus/dxf/ when that folder is there
#   payload: the DWG codec's payload readers (structured storage, property sets,
#         VBA projects, proxy envelopes); seeds in dravix/fuzz/corpus/
# A bare number as first argument is the time for the tag reader, as before.
# Needs clang 19 from Debian (installed here when missing). New inputs go to a
# scratch folder; copy a crashing or interesting one into the seed folder by
# hand, so the committed seeds stay small.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WHICH="tag"
if [ $# -gt 0 ] && [[ ! "$1" =~ ^[0-9]+$ ]]; then WHICH="$1"; shift; fi
SECONDS_TO_RUN="${1:-180}"

case "$WHICH" in
    tag)  TARGET=dxf_tag_fuzz;  SEEDS="$ROOT/ostrel/dxf/fuzz/corpus";  MAX_LEN=4096 ;;
    file) TARGET=dxf_file_fuzz; SEEDS="$ROOT/quorvane/io/fuzz/corpus"; MAX_LEN=65536 ;;
    payload) TARGET=dravix_payload_fuzz; SEEDS="$ROOT/dravix/fuzz/corpus"; MAX_LEN=65536 ;;
    *) echo "usage: $0 [tag|file|payload] [seconds]" >&2; exit 2 ;;
esac

if ! command -v clang++-19 >/dev/null || [ ! -e /usr/lib/llvm-19/lib/clang/19/lib/linux/libclang_rt.fuzzer-x86_64.a ]; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get install -y -q clang-19 libclang-rt-19-dev
fi

BUILD="$ROOT/build/fuzz"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-19 -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target "$TARGET" -j "${JOBS:-$(nproc)}"

WORK="$BUILD/corpus-$WHICH"
mkdir -p "$WORK"
EXTRA=()
SHARED="$ROOT/../shared/corpus/dxf"
if [ "$WHICH" = file ] && [ -d "$SHARED" ]; then
    # The sample files stay outside the repository; the small ones seed the scratch folder.
    mkdir -p "$BUILD/shared-seeds"
    find "$SHARED" -type f -iname '*.dxf' -size -16k -exec cp -f {} "$BUILD/shared-seeds/" \;
    EXTRA+=("$BUILD/shared-seeds")
fi
"$BUILD/$TARGET" "$WORK" "$SEEDS" "${EXTRA[@]}" \
    -max_total_time="$SECONDS_TO_RUN" -max_len="$MAX_LEN" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
