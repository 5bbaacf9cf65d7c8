#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build first,
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

jobs=$(nproc)
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done

# The test programs that run threads of their own, once more under ThreadSanitizer.
echo "== tsan build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
echo "== tsan tests"
ctest --preset tsan -j "$jobs"

# The parsers of outside data once more under libFuzzer (clang, ASan, UBSan), briefly.
echo "== fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz_targets
if ctest --test-dir build/fuzz -L fuzz -N | grep -q "Total Tests: 0"; then
  echo "no fuzz targets yet"
else
  ctest --test-dir build/fuzz -L fuzz -j "$jobs" --output-on-failure
fi
