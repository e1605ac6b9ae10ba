#!/usr/bin/env bash
# `make play`: the game in a window, or, with no display, a headless run that
# plays the first level and says what it did.
set -euo pipefail
bin="$1"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
out="${TMPDIR:-/tmp}/tarvello-play"
rm -rf "$out/save"
mkdir -p "$out"
echo "no display found: playing the first level headless with the offscreen renderer"
"$bin" solve --level 0 --write-script "$out/level1-script.json"
"$bin" --headless --save-dir "$out/save" --world 2 --level 0 --script "$out/level1-script.json" \
  --seconds 1.5 --screenshot "$out/win-screen.png" --dump-state "$out/state.json"
echo "played the first level with the solver's script"
echo "  script:     $out/level1-script.json"
echo "  screenshot: $out/win-screen.png"
echo "  state dump: $out/state.json"
