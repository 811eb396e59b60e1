#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ (clang, libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer),
# replays every seed and every input a fuzzer ever found (fuzz/regressions/<target>), then fuzzes each
# target for a fixed time, one core each.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]    # default: 30 seconds for each of all targets
#
# A finding (crash, sanitizer report, leak, hang past the timeout, memory past the limit) fails the run;
# its input is copied into fuzz/regressions/<target>/ to be committed, and the file is named. New corpus
# entries collect in build/fuzz/work/<target> and are used by the next run on this machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
all=(project roundtrip preread template exchange)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
# libFuzzer takes a time that is not a whole number, or 0, as no limit at all: such a run would never end.
if ! [[ $seconds =~ ^[1-9][0-9]{0,8}$ ]]; then
  echo "scripts/fuzz.sh: the seconds per target must be a whole number from 1 to 999999999, not \"$seconds\"." >&2
  exit 2
fi
for t in "${targets[@]}"; do
  known=0
  for a in "${all[@]}"; do [ "$t" != "$a" ] || known=1; done
  if [ "$known" -eq 0 ]; then
    echo "scripts/fuzz.sh: there is no fuzz target \"$t\" (the targets: ${all[*]})." >&2
    exit 2
  fi
done
jobs=${BRESK_JOBS:-$(nproc)}
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRESK_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j "$jobs"

# The seeds of a target: the three readers of project files share theirs.
seeds() { case $1 in project | roundtrip | preread) echo "$root/fuzz/corpus/projectfile" ;; *) echo "$root/fuzz/corpus/$1" ;; esac; }

# A slow input is a finding only when it truly hangs; a small input must never take gigabytes.
common=(-timeout=30 -rss_limit_mb=2048 -max_len=65536)

for t in "${targets[@]}"; do
  echo "== replaying the seeds and regressions of $t"
  "$build/fuzz/fuzz_$t" "${common[@]}" -runs=0 "$(seeds "$t")" "$root/fuzz/regressions/$t" \
    >"$build/replay-$t.log" 2>&1 || { tail -n 40 "$build/replay-$t.log"; echo "FAILED: a kept input of $t fails"; exit 1; }
done

run() {
  local t=$1 art="$build/artifacts/$t"
  mkdir -p "$build/work/$t" "$art"
  "$build/fuzz/fuzz_$t" "${common[@]}" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$art/" \
    "$build/work/$t" "$(seeds "$t")" "$root/fuzz/regressions/$t" >"$build/fuzz-$t.log" 2>&1
}
rm -rf "$build/artifacts"
running=0
for t in "${targets[@]}"; do
  echo "== fuzzing $t for $seconds s"
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

failed=0
shopt -s nullglob
for t in "${targets[@]}"; do
  log="$build/fuzz-$t.log"
  stats=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  execs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  echo "$t: $execs runs, ${stats:-no coverage line}"
  found=("$build/artifacts/$t"/*)
  for f in "${found[@]}"; do
    cp "$f" "$root/fuzz/regressions/$t/"
    echo "FINDING of $t: commit fuzz/regressions/$t/$(basename "$f") (log: $log)"
  done
  if [ ${#found[@]} -gt 0 ]; then
    failed=1
  elif ! grep -q '^Done [0-9]* runs' "$log"; then
    tail -n 30 "$log"
    echo "FAILED: the fuzzer of $t stopped without a finding (log: $log)"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || { echo "FAILED: fuzzing found faults"; exit 1; }
echo "Fuzzing found nothing."
