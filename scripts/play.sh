#!/usr/bin/env bash
# `make play`: the game in a window, or, with no display, a headless run that
# says what it did.
set -euo pipefail
bin="$1"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
out="${TMPDIR:-/tmp}/tarvello-play"
mkdir -p "$out"
echo "no display found: playing headless with the offscreen renderer"
"$bin" --headless --save-dir "$out/save" --world 2 --seconds 3 \
  --screenshot "$out/screenshot.png" --dump-state "$out/state.json"
echo "played 3 s of the play world headless"
echo "  screenshot: $out/screenshot.png"
echo "  state dump: $out/state.json"
