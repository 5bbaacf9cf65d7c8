#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it on the bundled data.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/bin/bakery --data="$PWD/data" "$@"
