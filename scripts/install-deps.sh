#!/usr/bin/env bash
# Installs the Debian packages a target needs, only those that are missing.
# usage: scripts/install-deps.sh [play|test|deb|bench]
#   play   what building and playing the game needs (make play, make install)
#   test   that, and the test suite's tools (make test, the default)
#   deb    that of play, and the package tools (make deb)
#   bench  that of test, and a virtual display for bench/peak_memory.py
set -euo pipefail
play=(
  build-essential cmake pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libglm-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libcli11-dev
  libfontconfig-dev fonts-dejavu-core libnotify-dev
)
test=(
  sqlite3 libgtest-dev libgmock-dev libbenchmark-dev
  clang-tidy-16 clang-format clang libclang-rt-14-dev
  desktop-file-utils appstream
)
case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  deb) packages=("${play[@]}" debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream) ;;
  bench | --bench) packages=("${play[@]}" "${test[@]}" xvfb xauth) ;;
  *)
    echo "usage: $0 [play|test|deb|bench]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
