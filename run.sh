#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it on the bundled data.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
# The build packs data/ into main.pak beside the program, which reads it from there.
exec build/release/bin/bakery "$@"
