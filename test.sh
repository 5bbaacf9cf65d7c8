#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build first, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded
# programs and the plays that switch screens under ThreadSanitizer, and the parsers of
# outside data under libFuzzer. Every stage runs even when an earlier one failed; the
# end prints one line a stage and the script fails when any stage did.
set -uo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh || exit 1

jobs=$(nproc)
stages=()
summary=()
failed=0

# stage NAME COMMAND...: runs the command, timed, and notes how it went.
stage() {
  local name=$1 start=$SECONDS result=ok
  shift
  echo "== $name"
  "$@" || result=FAILED
  [ "$result" = ok ] || failed=1
  stages+=("$name")
  summary+=("$(printf '%-9s %-6s %4d s' "$name" "$result" $((SECONDS - start)))")
}

# build_and_test PRESET: the preset's build, then its tests.
build_and_test() {
  cmake --preset "$1" >/dev/null &&
    cmake --build --preset "$1" -j "$jobs" &&
    ctest --preset "$1" -j "$jobs"
}

fuzz() {
  cmake --preset fuzz >/dev/null &&
    cmake --build --preset fuzz -j "$jobs" --target fuzz_targets || return 1
  if ctest --test-dir build/fuzz -L fuzz -N | grep -q "Total Tests: 0"; then
    echo "no fuzz targets yet"
  else
    ctest --test-dir build/fuzz -L fuzz -j "$jobs" --output-on-failure
  fi
}

stage default build_and_test default
stage sanitize build_and_test sanitize
stage tsan build_and_test tsan
stage fuzz fuzz

echo "== summary"
for line in "${summary[@]}"; do
  echo "$line"
done
exit "$failed"
