#!/usr/bin/env bash
# Builds and runs every test twice: a Release build, then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${BRESK_JOBS:-$(nproc)}   # BRESK_JOBS caps the parallel build and test jobs on a shared machine
export QT_QPA_PLATFORM=offscreen

cmake -S "$root" -B "$root/build/test-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRESK_BENCH=ON
cmake --build "$root/build/test-release" -j "$jobs"
ctest --test-dir "$root/build/test-release" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build/test-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRESK_SANITIZE=ON -DBRESK_BENCH=OFF
cmake --build "$root/build/test-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build/test-asan" --output-on-failure -j "$jobs"
echo "All tests passed."
