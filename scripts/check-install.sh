#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a packager and a
# player would: every file in its place, the desktop entry and the metainfo
# valid, no path of the build machine in the program, and the installed
# program, run from another folder with a fresh HOME, wins level 1 headless
# with the solver's script.
#
#   scripts/check-install.sh BUILD_DIR [--sanitized]
#
# With --sanitized (an AddressSanitizer build) the program's own paths are not
# checked: the sanitizer records each source's full name by design.
set -uo pipefail
build=$(realpath "$1")
sanitized=${2:-}
src=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh test)"; exit 1; }
done

stage=$scratch/stage
prefix=/usr
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; echo "FAIL: cmake --install"; exit 1; }
root=$stage$prefix
app_id=io.github.tarvello.Tarvello
expected=(
  bin/tarvello
  share/tarvello/data/catalogue.json
  share/tarvello/data/meta_data.json
  share/tarvello/font.atlas
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/tarvello.svg
  share/man/man6/tarvello.6
  share/doc/tarvello/LICENSE
  share/doc/tarvello/THIRD-PARTY-LICENSES
)
for size in 48 64 128 256 512; do
  expected+=(share/icons/hicolor/${size}x$size/apps/tarvello.png)
done
for f in "${expected[@]}"; do
  [ -s "$root/$f" ] || fail "$f is not installed"
done
for size in 48 64 128 256 512; do
  png=$root/share/icons/hicolor/${size}x$size/apps/tarvello.png
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x$size" ] || fail "icon ${size}x$size is $dims"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/tarvello.svg" || fail "the SVG icon is not an SVG"

desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log"; fail "appstreamcli validate"; }
man --warnings -l -Tutf8 "$root/share/man/man6/tarvello.6" >/dev/null 2>"$scratch/man.log" || true
[ -s "$scratch/man.log" ] && { cat "$scratch/man.log"; fail "the manual page has warnings"; }

# The manual names every option the program's help lists, and every subcommand.
man_src=$(zcat -f "$root/share/man/man6/tarvello.6")
for help in "" "solve" "levels check" "levels render" "monkey"; do
  # shellcheck disable=SC2086
  for option in $("$root/bin/tarvello" $help --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$man_src" || fail "the manual lacks $option (${help:-the game})"
  done
done
for sub in solve "levels check" "levels render" monkey; do
  grep -qF "$sub" <<<"$man_src" || fail "the manual lacks the subcommand $sub"
done

if [ "$sanitized" != --sanitized ] &&
  strings "$root/bin/tarvello" | grep -F -e "$src" -e "$build" >"$scratch/paths.log"; then
  head -n 5 "$scratch/paths.log"
  fail "the program names paths of the build machine"
fi

# A player somewhere else, with nothing of theirs yet.
away=$scratch/away
mkdir -p "$away/home"
run() {
  (cd "$away" && env -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME="$away/home" "$root/bin/tarvello" "$@")
}
run solve --level 0 --write-script level1.json >"$scratch/solve.log" 2>&1 ||
  { cat "$scratch/solve.log"; fail "the installed solver"; }
run --headless --world 2 --level 0 --script level1.json --seconds 1.5 --screenshot win.png \
  --dump-state state.json >"$scratch/play.log" 2>&1 || { cat "$scratch/play.log"; fail "the installed game"; }
python3 - "$away/state.json" <<'PY' || fail "level 1 was not won"
import json, sys
state = json.load(open(sys.argv[1]))
assert state["game"]["WinBool"] is True, state["game"]
assert state["profile"]["Lvl"] == 1, state["profile"]["Lvl"]
PY
[ -s "$away/win.png" ] || fail "no screenshot"
[ -f "$away/home/.local/share/tarvello/prefs.sqlite" ] || fail "the save is not in the fresh HOME"
# The installed font atlas serves the first start: nothing is baked into the cache.
ls "$away/home/.cache/tarvello/"*.atlas >/dev/null 2>&1 && fail "the first start baked a font atlas of its own"

[ $failed -eq 0 ] && echo "installed tree: ${#expected[@]} files in place, entries valid, level 1 won"
exit $failed
