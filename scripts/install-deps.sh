#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# usage: scripts/install-deps.sh [--bench]
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libglm-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libstb-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core libnotify-dev clang-tidy-16 clang-format
  clang libclang-rt-14-dev
)
# With --bench, also what the benchmark scripts use (a virtual display for
# bench/peak_memory.py's windowed run); the build and the tests never need it.
if [ "${1:-}" = "--bench" ]; then
  packages+=(xvfb xauth)
fi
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
