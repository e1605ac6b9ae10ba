#!/usr/bin/env bash
# Serves the site on 127.0.0.1 and runs the browser tests against it, or with
# --bench the budgets table.
# usage: web/test/run.sh SITE_DIR NATIVE_BINARY [--bench]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="$(cd "$1" && pwd)"
native="$(realpath "$2")"
mode="${3:-test}"
cache="${TARVELLO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvello-web}"

# The automation client, from the npm registry, kept beside the other web
# dependencies and installed again only when the lock file changes.
modules="$cache/node"
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi
export NODE_PATH="$modules/node_modules"

work="$(mktemp -d)"
# Starts and stops the server; the tests call it too (an offline visit).
# The first start takes a free port, and every later one the same.
cat > "$work/server-ctl" <<CTL
#!/usr/bin/env bash
set -e
if [ "\$1" = stop ]; then
  kill \$(cat "$work/pid") 2>/dev/null || true
  exit 0
fi
port=\$(cat "$work/port" 2>/dev/null || echo 0)
: > "$work/server.log"
python3 "$here/../serve.py" "$site" --port "\$port" --byte-log "$work/bytes.log" > "$work/server.log" 2>&1 &
echo \$! > "$work/pid"
for _ in \$(seq 200); do grep -q "^serving" "$work/server.log" && break; sleep 0.05; done
sed -n 's#^serving .* at http://127.0.0.1:\([0-9]*\)/\$#\1#p' "$work/server.log" > "$work/port"
CTL
chmod +x "$work/server-ctl"
trap '"$work/server-ctl" stop; rm -rf "$work"' EXIT
"$work/server-ctl" start
port="$(cat "$work/port")"

export TARVELLO_SITE_URL="http://127.0.0.1:$port/"
export TARVELLO_NATIVE="$native"
export TARVELLO_SERVER_CTL="$work/server-ctl"
export TARVELLO_BYTE_LOG="$work/bytes.log"
export TARVELLO_SHOTS="${TARVELLO_SHOTS:-$(dirname "$site")}"
echo "site at $TARVELLO_SITE_URL"
if [ "$mode" = "--bench" ]; then
  node "$here/bench.cjs"
else
  node --test --test-concurrency=1 "$here/web.test.cjs"
fi
