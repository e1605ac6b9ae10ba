#!/usr/bin/env bash
# Runs the routine rules of .clang-tidy over every source that has a routine.
set -uo pipefail
build="$1"
src="$(cd "$(dirname "$0")/.." && pwd)"
tidy="$(command -v clang-tidy-16 || command -v clang-tidy)"
mapfile -t files < <(grep -rl --include='*.cpp' -E 'co_await|co_return|co_yield' "$src/src" "$src/tests")
if [ ${#files[@]} -eq 0 ]; then
  echo "no routines found"
  exit 0
fi
log="$(mktemp)"
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet >"$log" 2>&1
status=$?
grep -v 'warnings generated' "$log"
rm -f "$log"
if [ $status -ne 0 ]; then
  echo "routine rules broken (see above)"
  exit 1
fi
echo "routine rules hold in ${#files[@]} files"
