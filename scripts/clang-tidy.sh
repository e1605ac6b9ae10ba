#!/usr/bin/env bash
# Runs the project's .clang-tidy over every source the build compiles (src,
# tests, bench), as listed in the build's compile_commands.json; with
# WarningsAsErrors, any finding fails. TIDY_JOBS bounds the processes
# (default: one per core).
set -uo pipefail
build="$1"
tidy="$(command -v clang-tidy-16 || command -v clang-tidy)"
commands="$build/compile_commands.json"
if [ ! -f "$commands" ]; then
  echo "no $commands: configure the build first"
  exit 1
fi
mapfile -t files < <(python3 -c 'import json, sys
for entry in json.load(open(sys.argv[1])):
    print(entry["file"])' "$commands" | sort -u)
log="$(mktemp)"
printf '%s\n' "${files[@]}" | xargs -P "${TIDY_JOBS:-$(nproc)}" -n 4 "$tidy" -p "$build" --quiet >"$log" 2>&1
status=$?
grep -v 'warnings generated' "$log"
rm -f "$log"
if [ $status -ne 0 ]; then
  echo "clang-tidy found problems (see above)"
  exit 1
fi
echo "clang-tidy is clean over ${#files[@]} files"
