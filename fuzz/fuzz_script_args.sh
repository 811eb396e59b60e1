#!/usr/bin/env bash
# scripts/fuzz.sh refuses, before it builds anything, a time per target that libFuzzer would take as no
# limit (not a whole number, 0, more digits than a time needs) and a target it does not have; a good time
# passes on to the targets' check.
#
#   fuzz/fuzz_script_args.sh ROOT
set -u
script="$1/scripts/fuzz.sh"
failed=0
# refused WORD ARGS...: the run ends with status 2 and a message with WORD in it.
refused() {
  local word=$1 out rc
  shift
  out=$("$script" "$@" 2>&1 </dev/null)
  rc=$?
  if [ "$rc" -ne 2 ] || ! grep -q -- "$word" <<<"$out"; then
    echo "scripts/fuzz.sh $*: status $rc, said: $out"
    failed=1
  fi
}
for s in abc 0 00 30s -5 1e3 " 30" 1234567890; do refused "seconds per target" "$s"; done
# The mirror cases: good times, each refused only for its target.
refused 'no fuzz target "nosuch"' 1 nosuch
refused 'no fuzz target "pro"' 999999999 project pro
refused 'no fuzz target "project roundtrip"' 30 "project roundtrip"
exit "$failed"
