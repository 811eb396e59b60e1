#!/usr/bin/env bash
# Builds and runs every test in stages: a Release build, then a build with AddressSanitizer (leaks
# looked for) and UndefinedBehaviorSanitizer, then a short fixed time of fuzzing every reader
# (scripts/fuzz.sh). Says which stage failed, and how long each took; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${BRESK_JOBS:-$(nproc)}   # BRESK_JOBS caps the parallel build and test jobs on a shared machine
export QT_QPA_PLATFORM=offscreen

failed() {
  echo "scripts/test.sh: the $1 stage failed ($2); see above." >&2
  exit 1
}
# build STAGE DIR CMAKE-ARGS...: configures and builds in build/DIR.
build() {
  local stage=$1 dir=$2
  shift 2
  cmake -S "$root" -B "$root/build/$dir" -G Ninja "$@" && cmake --build "$root/build/$dir" -j "$jobs" ||
    failed "$stage" "build"
}
# check STAGE DIR [VAR=VALUE...]: runs the tests of build/DIR with the variables given.
check() {
  local stage=$1 dir=$2
  shift 2
  env "$@" ctest --test-dir "$root/build/$dir" --output-on-failure -j "$jobs" || failed "$stage" "tests"
}
passed() {
  echo "== The $1 stage passed in $(( (SECONDS - $2) / 60 )) min $(( (SECONDS - $2) % 60 )) s."
}

start=$SECONDS
build Release test-release -DCMAKE_BUILD_TYPE=Release -DBRESK_BENCH=ON
check Release test-release
passed Release "$start"

# Every test process must also end without a leak (LeakSanitizer).
start=$SECONDS
build sanitizer test-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRESK_SANITIZE=ON -DBRESK_BENCH=OFF
check sanitizer test-asan ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
passed sanitizer "$start"

start=$SECONDS
BRESK_JOBS=$jobs "$root/scripts/fuzz.sh" "${BRESK_FUZZ_SECONDS:-30}" || failed fuzzing "fuzzing"
passed fuzzing "$start"
echo "All tests passed."
