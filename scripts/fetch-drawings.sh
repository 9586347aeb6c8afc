#!/usr/bin/env bash
# Installs the drawing sets the asset generator renders (iconify JSON from npm, as
# assets/drawings/package-lock.json pins them with their integrity hashes) into DIR.
#   fetch-drawings.sh SOURCE DIR
# Runs npm only when the lock file differs from the one installed last.
set -euo pipefail
src=$1 dir=$2

if cmp -s "$src/assets/drawings/package-lock.json" "$dir/package-lock.json" &&
  [ -f "$dir/node_modules/@iconify-json/fluent-emoji-flat/icons.json" ] &&
  [ -f "$dir/node_modules/@iconify-json/noto/icons.json" ]; then
  touch "$dir/package-lock.json"
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "fetch-drawings: npm not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"
cp "$src/assets/drawings/package.json" "$src/assets/drawings/package-lock.json" "$dir/"
# The lock file in DIR marks a finished install: it goes if npm fails, so the next build retries.
(cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null) || {
  rm -f "$dir/package-lock.json"
  echo "fetch-drawings: npm could not install the drawing sets into $dir" >&2
  exit 1
}
