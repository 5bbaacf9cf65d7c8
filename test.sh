#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build first, then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded
# programs and the plays that switch screens under ThreadSanitizer, and the parsers of
# outside data under libFuzzer. Every stage runs even when an earlier one failed; the
# end prints one line a stage and the script fails when any stage did.
#
# The tests leave cores idle while their slowest programs finish, so once the normal build
# is done the other stages' builds run behind the tests, one after another, at the lowest
# priority while tests run: they take only the cores the tests leave. Their output goes to
# build/logs/<stage>.log, shown when a build fails. The tests themselves run one stage at
# a time, each as soon as its build is done.
set -uo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh || exit 1

jobs=$(nproc)
logs=build/logs
mkdir -p "$logs"
rm -f "$logs"/*.done "$logs"/*.configured "$logs"/*.built
summary=()
failed=0

# build PRESET: configures and builds the preset.
build() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

# tests PRESET: the preset's tests, with the builds behind them at the lowest priority;
# the fuzz stage runs its targets for their few seconds.
tests() {
  renice -n 19 -g "$behind" >/dev/null 2>&1
  run_tests "$1"
  local result=$?
  # Back to the normal priority for the wait on the next build (where raising it back is
  # allowed; elsewhere the builds stay behind everything else on the machine).
  renice -n 0 -g "$behind" >/dev/null 2>&1
  return $result
}

run_tests() {
  rm -f "build/$1/Testing/Temporary/LastTestsFailed.log"
  if [ "$1" != fuzz ]; then
    ctest --preset "$1" -j "$jobs"
  elif ctest --test-dir build/fuzz -L fuzz -N | grep -q "Total Tests: 0"; then
    echo "no fuzz targets yet"
  else
    ctest --test-dir build/fuzz -L fuzz -j "$jobs" --output-on-failure
  fi
}

# failures PRESET: the tests of the preset's last run that did not pass, each with the
# end of its output, printed after the summary so that a run's last lines say what failed.
failures() {
  local dir=build/$1/Testing/Temporary
  [ -s "$dir/LastTestsFailed.log" ] || return 0
  echo "== $1: what failed"
  awk -v lines=30 -v most=4 '
    FNR == NR { sub(/^[0-9]+:/, ""); failed[$0] = 1; next }
    /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, ""); name = $0; n = 0; next }
    /^Output:$/ { out = 1; getline; next }
    /^<end of output>$/ {
      out = 0
      if ((name in failed) && shown++ < most) {
        print "-- " name
        for (i = (n > lines ? n - lines : 0); i < n; ++i) print buf[i]
      }
      next
    }
    out { buf[n++] = $0 }
  ' "$dir/LastTestsFailed.log" "$dir/LastTest.log"
  sed 's/^[0-9]*:/failed: /' "$dir/LastTestsFailed.log"
}

# note NAME RESULT BUILD_SECONDS TEST_SECONDS [WHERE]: one line of the summary.
note() {
  [ "$2" = ok ] || failed=1
  summary+=("$(printf '%-9s %-6s build %4d s%-9s tests %4d s' "$1" "$2" "$3" "${5:-,}" "$4")")
}

# The other stages, behind: their configure steps (mostly waiting on checks) beside the
# normal build, their builds one after another once it is done. Each build writes
# build/logs/<stage>.done holding its exit status and seconds. The chain has a process
# group of its own, ended with the script.
later=(sanitize tsan fuzz)
set -m
(
  for preset in "${later[@]}"; do
    cmake --preset "$preset" >"$logs/$preset.log" 2>&1
    echo $? >"$logs/$preset.configured"
  done
  while [ ! -f "$logs/default.built" ]; do
    sleep 1
  done
  for preset in "${later[@]}"; do
    start=$SECONDS
    target=()
    [ "$preset" = fuzz ] && target=(--target fuzz_targets)
    [ "$(cat "$logs/$preset.configured")" = 0 ] &&
      cmake --build --preset "$preset" -j "$jobs" "${target[@]}" >>"$logs/$preset.log" 2>&1
    echo "$? $((SECONDS - start))" >"$logs/$preset.done"
  done
) </dev/null &
behind=$!
set +m
trap 'kill -- -"$behind" 2>/dev/null' EXIT
trap 'exit 130' INT TERM

# The normal build, in front.
echo "== default: build"
start=$SECONDS
build default
default_built=$?
default_build=$((SECONDS - start))
touch "$logs/default.built"

echo "== default: tests"
start=$SECONDS
result=FAILED
[ "$default_built" -eq 0 ] && tests default && result=ok
note default "$result" "$default_build" $((SECONDS - start))

for preset in "${later[@]}"; do
  echo "== $preset: waiting for its build (build/logs/$preset.log)"
  while [ ! -f "$logs/$preset.done" ] && kill -0 "$behind" 2>/dev/null; do
    sleep 1
  done
  read -r built build_seconds 2>/dev/null <"$logs/$preset.done" || built=1 build_seconds=0
  start=$SECONDS
  result=FAILED
  if [ "$built" -ne 0 ]; then
    echo "== $preset: the build failed; the end of build/logs/$preset.log:"
    tail -n 60 "$logs/$preset.log"
  else
    echo "== $preset: tests"
    tests "$preset" && result=ok
  fi
  note "$preset" "$result" "$build_seconds" $((SECONDS - start)) " behind,"
done

echo "== summary"
for line in "${summary[@]}"; do
  echo "$line"
done
for preset in default "${later[@]}"; do
  failures "$preset"
done
echo "all $SECONDS s"
exit "$failed"
