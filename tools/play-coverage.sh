#!/usr/bin/env bash
# What the scripted plays reach of the code: builds the "coverage" preset (clang's
# source coverage), plays every tests/e2e/scripts/*.play with the set-up its end-to-end
# test gives it (the tests of tests/e2e, each play a playscript process of its own; a
# script no test names is played on the demo data alone), and prints line and function
# coverage per folder of game/, particles/, libCore/ and framework/, then the files
# least reached, and writes the game functions no play runs, by file, to
# build/coverage/unreached-functions.txt. Only the playscript program's own profiles are counted: the test
# programs around it share some libraries with it.
#
#   tools/play-coverage.sh [--least=N] [--jobs=N] [-- CMAKE_ARGS...]
#
# --least: how many of the least reached files to list (30); --jobs: parallel builds and
# plays (the machine's cores); what follows "--" goes to the preset's configure step.
# A measure, not a test: ./test.sh does not run it. A failing play is reported at the
# end, and what it reached before it stopped still counts.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

least=30
jobs=$(nproc)
cmake_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --least=*) least=${1#--least=} ;;
    --jobs=*) jobs=${1#--jobs=} ;;
    --) shift; cmake_args=("$@"); break ;;
    *) echo "play-coverage: unknown argument \"$1\"" >&2
       echo "usage: tools/play-coverage.sh [--least=N] [--jobs=N] [-- CMAKE_ARGS...]" >&2
       exit 2 ;;
  esac
  shift
done
for n in "$least" "$jobs"; do
  if ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
    echo "play-coverage: \"$n\" is not a positive number" >&2
    exit 2
  fi
done

tools/install-deps.sh coverage

# The profile tools of the clang that builds: a raw profile's format follows the compiler.
major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
tool() {
  local name
  for name in "$1-$major" "$1"; do
    if command -v "$name" >/dev/null; then
      command -v "$name"
      return
    fi
  done
  echo "play-coverage: $1 (from Debian's llvm package) is missing" >&2
  exit 1
}
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)

build=$src/build/coverage
echo "== coverage build"
# The preset builds without a compiler launcher: a cache that compiles preprocessed
# sources names their headers through the build folder ("build/coverage/../../game/..."),
# and a header seen under two names is counted as two files.
cmake --preset coverage "${cmake_args[@]}" >/dev/null
cmake --build --preset coverage -j "$jobs" --target tests/e2e/all

raw=$build/play-profiles
rm -rf "$raw"
mkdir -p "$raw"
export LLVM_PROFILE_FILE="$raw/%m-%p.profraw"
failed=()

echo "== plays"
if ! ctest --test-dir "$build/tests/e2e" -j "$jobs" --output-on-failure; then
  failed+=("a test of tests/e2e (see above)")
fi

# A script that no end-to-end test names is played once on the source data.
for script in tests/e2e/scripts/*.play; do
  name=$(basename "$script")
  if grep -qF "$name\"" tests/e2e/*.cpp; then
    continue
  fi
  home=$(mktemp -d)
  echo "-- $name (no test plays it: played on the demo data with --sparse)"
  if ! "$build/bin/playscript" "$script" --data="$src" --home="$home" --sparse >"$home/output.txt" 2>&1; then
    cat "$home/output.txt"
    failed+=("$name")
  fi
  rm -rf "$home"
done

# The playscript program's profiles are those named with its signature (%m): a run of
# its own, which stops at once at its usage line, shows which that is.
probe=$(mktemp -d)
LLVM_PROFILE_FILE="$probe/%m.profraw" "$build/bin/playscript" >/dev/null 2>&1 || true
signature=$(basename "$(find "$probe" -name '*.profraw' | head -n 1)" .profraw)
rm -rf "$probe"
if [ -z "$signature" ]; then
  echo "play-coverage: the playscript program wrote no profile" >&2
  exit 1
fi
find "$raw" -name "$signature-*.profraw" >"$build/play-profiles.txt"
plays=$(wc -l <"$build/play-profiles.txt")
if [ "$plays" -eq 0 ]; then
  echo "play-coverage: no play wrote a profile" >&2
  exit 1
fi
"$profdata" merge -sparse -f "$build/play-profiles.txt" -o "$build/plays.profdata"

# Every object of the measured folders' libraries beside the program: a file the program
# does not even link (nothing the game runs refers to it) counts as not reached, not as
# absent. (Objects one by one: this llvm-cov misreads the coverage of whole archives.)
objects=()
while IFS= read -r object; do
  objects+=(-object "$object")
done < <(find "$build/game" "$build/particles" "$build/libCore" "$build/framework" -name '*.o' | sort)
# The objects also hold placeholder records of inline functions they did not emit, which
# llvm-cov counts as "mismatched data" beside the program's real ones: that warning is left out.
"$cov" report -instr-profile="$build/plays.profdata" "$build/bin/playscript" "${objects[@]}" \
  >"$build/play-coverage.txt" 2> >(grep -v "functions have mismatched data" >&2)

echo
echo "== what $plays plays reach (the report is in build/coverage/play-coverage.txt)"
awk -v src="$src/" -v least="$least" '
  # llvm-cov report: file, regions, missed, cover, functions, missed, executed, lines, missed, cover...
  NF >= 10 && $2 ~ /^[0-9]+$/ && $1 != "TOTAL" {
    file = $1
    if (index(file, src) == 1)
      file = substr(file, length(src) + 1)
    if (file !~ /^(game|particles|libCore|framework)\//)
      next
    n = split(file, part, "/")
    root = part[1]
    # A root'"'"'s total is "root/", its own files "root/ " (sorted between it and its folders).
    folder = (n >= 3) ? part[1] "/" part[2] : part[1] "/ "
    lines[folder] += $8; linesMissed[folder] += $9
    funcs[folder] += $5; funcsMissed[folder] += $6
    lines[root "/"] += $8; linesMissed[root "/"] += $9
    funcs[root "/"] += $5; funcsMissed[root "/"] += $6
    if ($8 > 0) {
      filesOf[folder]++; filesOf[root "/"]++
      if ($9 == $8) { untouched[folder]++; untouched[root "/"]++ }
    }
    files[++count] = file; fileLines[count] = $8; fileMissed[count] = $9
    fileFuncs[count] = $5; fileFuncsMissed[count] = $6
  }
  function pct(total, missed) { return total ? 100 * (total - missed) / total : 100 }
  function row(name, f) {
    printf "%-28s %6.1f%% %6d/%-6d %6.1f%% %5d/%-5d %5d/%-5d\n", name, pct(lines[f], linesMissed[f]),
      lines[f] - linesMissed[f], lines[f], pct(funcs[f], funcsMissed[f]), funcs[f] - funcsMissed[f], funcs[f],
      untouched[f], filesOf[f]
  }
  END {
    printf "%-28s %21s %19s %17s\n", "folder", "lines", "functions", "files not entered"
    n = 0
    for (f in lines)
      names[++n] = f
    # Sorted by name: a root'"'"'s total, its own files, then its folders.
    for (i = 2; i <= n; i++) {
      v = names[i]
      for (j = i - 1; j >= 1 && names[j] > v; j--)
        names[j + 1] = names[j]
      names[j + 1] = v
    }
    for (i = 1; i <= n; i++) {
      f = names[i]
      row((f ~ /\/$/) ? f " (all)" : (f ~ / $/) ? "  " substr(f, 1, length(f) - 1) "*" : "  " f, f)
    }
    # The least reached files: the lowest share of lines first, the more missed lines first.
    for (i = 1; i <= count; i++) {
      order[i] = i
      share[i] = pct(fileLines[i], fileMissed[i])
    }
    for (i = 2; i <= count; i++) {
      v = order[i]
      for (j = i - 1; j >= 1 && (share[order[j]] > share[v] || (share[order[j]] == share[v] && fileMissed[order[j]] < fileMissed[v])); j--)
        order[j + 1] = order[j]
      order[j + 1] = v
    }
    printf "\nthe %d files least reached\n%-52s %21s %19s\n", least, "file", "lines", "functions"
    for (i = 1; i <= count && i <= least; i++) {
      k = order[i]
      printf "%-52s %6.1f%% %6d/%-6d %6.1f%% %5d/%-5d\n", files[k], share[k], fileLines[k] - fileMissed[k], fileLines[k],
        pct(fileFuncs[k], fileFuncsMissed[k]), fileFuncs[k] - fileFuncsMissed[k], fileFuncs[k]
    }
  }' "$build/play-coverage.txt"

# Each game function no play ran, by file, for the accounting of what stays unreached.
game_objects=()
while IFS= read -r object; do
  game_objects+=(-object "$object")
done < <(find "$build/game" -name '*.o' | sort)
"$cov" export -instr-profile="$build/plays.profdata" "$build/bin/playscript" "${game_objects[@]}" \
  -skip-expansions >"$build/play-functions.json" 2> >(grep -v "functions have mismatched data" >&2)
echo
tools/coverage-unreached.py "$build/play-functions.json" "$src" >"$build/unreached-functions.txt"
echo "(the game functions no play reaches, by file, are in build/coverage/unreached-functions.txt)"

if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "play-coverage: these did not pass, and count with what they reached: ${failed[*]}" >&2
  exit 1
fi
