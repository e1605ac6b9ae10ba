#!/usr/bin/env bash
# `make deb`: builds the Debian package from a copy of the tree (so the
# package build never touches build/ or the folder above the tree) and runs
# lintian over it.
#
#   scripts/make-deb.sh OUT_DIR JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "$1")
jobs=$2
version=$(dpkg-parsechangelog -S Version)
src=$out/tarvello-$version
rm -rf "$out"
mkdir -p "$src"
# The tracked files and the new ones not yet committed, without anything ignored.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | tar -c --null -T - | tar -x -C "$src"
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1) || {
  tail -n 30 "$out/build.log"
  echo "the package build failed (log: $out/build.log)"
  exit 1
}
changes=$(ls "$out"/tarvello_"$version"_*.changes)
echo "lintian:"
lintian --fail-on error --tag-display-limit 0 "$changes" | sed 's/^/  /'
echo "built $(ls "$out"/tarvello_"$version"_*.deb | grep -v dbgsym)"
echo "install it with: sudo apt install $(ls "$out"/tarvello_"$version"_*.deb | grep -v dbgsym)"
