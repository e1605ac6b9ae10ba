#!/usr/bin/env bash
# Runs each fuzz target for a while over its corpus, seeded from data/ and
# fuzz/seeds/. The corpus a run grows is kept in the build folder for the next.
#
#   scripts/fuzz.sh BUILD_DIR SECONDS_PER_TARGET
#
# Exit code 0 when no target found a fault; a fault's input is kept as
# BUILD_DIR/fuzz-artifacts/<target>-crash-... (replay: BUILD_DIR/fuzz/fuzz_<target> FILE).
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS_PER_TARGET" >&2
  exit 2
fi
build=$1
seconds=$2
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
failed=0
for target in level catalogue tuning remote script; do
  seeds=$build/fuzz-seeds/$target
  corpus=$build/fuzz-corpus/$target
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  case $target in
    level) cp data/levels/*.json "$seeds"/ ;;
    catalogue) cp data/catalogue.json "$seeds"/ ;;
    tuning) cp data/meta_data.json "$seeds"/ ;;
    *) cp fuzz/seeds/"$target"/* "$seeds"/ ;;
  esac
  log=$build/fuzz-$target.log
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict=fuzz/json.dict -artifact_prefix="$artifacts/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    echo "fuzz_$target: $(grep -o 'Done [0-9]* runs' "$log" | tail -n 1) in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz_$target: FAULT FOUND (log: $log)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 10 | sed 's/^/  /'
  fi
done
exit $failed
