#!/usr/bin/env bash
# Installs what the web build needs and builds SDL2, Bullet and SQLite for
# WebAssembly from Debian's source packages, of the versions the desktop build
# links, once, into a cache outside the checkout (reused by every build and
# every clone). Prints nothing when the cache is already warm.
# usage: scripts/web-deps.sh [--test]   (--test: also the browser and its driver)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${TARVELLO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvello-web}"
prefix="$cache/prefix"
jobs="${JOBS:-$(nproc)}"

packages=(emscripten dpkg-dev xz-utils build-essential cmake tcl python3 nodejs libsdl2-dev libbullet-dev libsqlite3-dev
  libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev fonts-dejavu-core)
if [ "${1:-}" = "--test" ]; then
  packages+=(chromium)
  # npm comes with some builds of node; Debian's own node has it apart.
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing missing packages: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emscripten 3.1.6's optimizer needs the modules Debian's node keeps here.
export NODE_PATH=/usr/share/nodejs

# The source package and version each library's desktop package came from.
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
sdl_src=$(source_of libsdl2-dev)
bullet_src=$(source_of libbullet-dev)
sqlite_src=$(source_of libsqlite3-dev)
stamp="$prefix/.built-$(echo "$sdl_src $bullet_src $sqlite_src $(emcc --version 2>/dev/null | sed -n 1p)" | md5sum | cut -c1-12)"
if [ -f "$stamp" ]; then
  exit 0
fi

# A private apt configuration with deb-src entries: the machine's own stays as it is.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts" "$cache/src"
: > "$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' >> "$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$apt_dir/parts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o "Dir::Cache::archives=$apt_dir/archives"
  -o "Debug::NoLocking=1")
if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
  echo "fetching Debian's source lists"
  apt-get "${apt_opts[@]}" update -qq
fi

fetch_source() {  # name=version -> prints the unpacked folder
  local name="${1%%=*}" dir
  dir=$(ls -d "$cache/src/$name-"*/ 2>/dev/null | head -1 || true)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && quietly apt-get "${apt_opts[@]}" source -qq "$1")
    dir=$(ls -d "$cache/src/$name-"*/ | head -1)
  fi
  echo "${dir%/}"
}

# Runs a build step with its output kept in a log, shown only when it fails.
quietly() {
  local log="$cache/last-step.log"
  if ! "$@" > "$log" 2>&1; then
    cat "$log" >&2
    echo "web dependencies: failed: $*" >&2
    exit 1
  fi
}

mkdir -p "$prefix/lib" "$prefix/include"
emflags="-O3"

echo "building SQLite for the web"
src=$(fetch_source "$sqlite_src")
if [ ! -f "$src/sqlite3.c" ]; then
  (cd "$src" && quietly ./configure && quietly make -j "$jobs" sqlite3.c)
fi
quietly emcc $emflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$src/sqlite3.c" -o "$cache/src/sqlite3.o"
quietly emar rcs "$prefix/lib/libsqlite3.a" "$cache/src/sqlite3.o"
cp "$src/sqlite3.h" "$prefix/include/"

echo "building Bullet for the web"
src=$(fetch_source "$bullet_src")
quietly emcmake cmake -S "$src" -B "$cache/build/bullet" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DCMAKE_CXX_FLAGS="$emflags"
quietly cmake --build "$cache/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath
for l in BulletDynamics BulletCollision LinearMath; do
  find "$cache/build/bullet" -name "lib$l.a" -exec cp {} "$prefix/lib/" \;
done
mkdir -p "$prefix/include/bullet"
(cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

echo "building SDL2 for the web (its feature checks take a few minutes, once)"
src=$(fetch_source "$sdl_src")
quietly emcmake cmake -S "$src" -B "$cache/build/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DCMAKE_C_FLAGS="$emflags"
quietly cmake --build "$cache/build/sdl2" -j "$jobs"
quietly cmake --install "$cache/build/sdl2"

# The header-only libraries come from the desktop's own Debian packages.
for d in glm nlohmann stb CLI; do
  ln -sfn "/usr/include/$d" "$prefix/include/$d"
done
rm -f "$prefix"/.built-*
touch "$stamp"
echo "web dependencies ready in $prefix"
