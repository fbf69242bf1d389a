#!/usr/bin/env bash
# Fuzzes the DXF tag reader (ASCII and binary) with libFuzzer for a while.
#   scripts/fuzz.sh [seconds]      default 180
# Needs clang 19 from Debian (installed here when missing). New inputs go to a
# scratch folder; copy a crashing or interesting one into ostrel/dxf/fuzz/corpus/
# by hand, so the committed corpus stays small.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_TO_RUN="${1:-180}"

if ! command -v clang++-19 >/dev/null || [ ! -e /usr/lib/llvm-19/lib/clang/19/lib/linux/libclang_rt.fuzzer-x86_64.a ]; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get install -y -q clang-19 libclang-rt-19-dev
fi

BUILD="$ROOT/build/fuzz"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-19 -DQV_FUZZ=ON -DQV_SANITIZE=ON -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target dxf_tag_fuzz -j "$(nproc)"

WORK="$BUILD/corpus"
mkdir -p "$WORK"
"$BUILD/dxf_tag_fuzz" "$WORK" "$ROOT/ostrel/dxf/fuzz/corpus" \
    -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
