#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and running need.
# Quiet when everything is there already; runs apt-get update once otherwise.
#   tools/install-deps.sh [coverage]
# "coverage" adds the profile tools that tools/play-coverage.sh reads its figures with.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libx11-dev libxcb1-dev libxcb-shm0-dev
  libtinyxml-dev zlib1g-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libopenjp2-7-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libxmp-dev libvorbis-dev libogg-dev libmpg123-dev libmp3lame-dev
  libunwind-dev libgtk-3-dev
  libpixman-1-dev
  xvfb xauth
)
for extra in "$@"; do
  case "$extra" in
    coverage) packages+=(llvm) ;;
    *) echo "install-deps: unknown set \"$extra\"" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
