#!/usr/bin/env python3
"""Lists, per file of game/, the functions that no play ran, from an llvm-cov export.

    tools/coverage-unreached.py EXPORT.json SOURCE_ROOT

EXPORT.json is what `llvm-cov export` writes for the plays' profile; SOURCE_ROOT is the
checkout, whose prefix is taken off the file names. A function counts as run when any
of its instances ran (a template or an inline function has one record per object that
emits it). Names are demangled by c++filt and shortened: no namespace, no parameter
list, and no class when the class is named as the file is; a lambda is named after the
function it is written in. Source names are compared normalised, so a build that names
them relative to its own folder (a compiler cache's base folder) lists them too.
"""
import collections
import json
import os
import subprocess
import sys


def short(name, stem):
    name = name.replace('Brio::', '').replace('(anonymous namespace)::', '').replace('[abi:cxx11]', '')
    depth = 0
    for i, c in enumerate(name):
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
        elif c == '(' and depth == 0 and i > 0 and not name.startswith('operator'):
            # A lambda's record is named after the function it stands in.
            local = '::$_' in name[i:] or '::{lambda' in name[i:]
            name = name[:i] + (' (a lambda in it)' if local else '')
            break
    return name[len(stem) + 2:] if name.startswith(stem + '::') else name


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: coverage-unreached.py EXPORT.json SOURCE_ROOT')
    root = os.path.normpath(os.path.abspath(sys.argv[2])) + '/'
    with open(sys.argv[1]) as f:
        data = json.load(f)
    runs = {}
    for function in data['data'][0]['functions']:
        # A build through a compiler cache with a base folder names its sources relative
        # to the build folder ("build/coverage/../../game/..."); the checkout's own path
        # is what is compared.
        path = os.path.normpath(function['filenames'][0])
        if not path.startswith(root + 'game/'):
            continue
        key = (path[len(root):], function['name'])
        runs[key] = max(runs.get(key, 0), function['count'])
    unrun = sorted(key for key, count in runs.items() if count == 0)
    # A file-local function's record name is "file.cpp:mangled".
    mangled = [n.split(':', 1)[1] if ':' in n and not n.startswith('_Z') else n for _, n in unrun]
    demangled = subprocess.run(['c++filt'], input='\n'.join(mangled), capture_output=True, text=True,
                               check=True).stdout.split('\n')
    per_file = collections.defaultdict(set)
    for (path, _), name in zip(unrun, demangled):
        per_file[path].add(short(name, path.rsplit('/', 1)[-1].split('.')[0]))
    for path in sorted(per_file):
        print('%s (%d): %s' % (path, len(per_file[path]), ', '.join(sorted(per_file[path]))))
    print('%d functions of game/ in %d files are not reached' % (sum(map(len, per_file.values())), len(per_file)),
          file=sys.stderr)


if __name__ == '__main__':
    main()
