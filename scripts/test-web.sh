#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and plays it in Debian's headless chromium
# (WebGL 2 on its software rasteriser), served on 127.0.0.1 only: tests/web/browser_test.mjs.
# puppeteer-core (pinned) is installed from npm into build/web-test once. Prints the download
# size (gzip -9 of what the page fetches); exits non-zero when a check fails. The page's
# console shows with ZV_WEB_TEST_VERBOSE=1; the screenshots stay in build/web-test/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web-test
./scripts/build-web.sh

test_dir=build/web-test
mkdir -p "$test_dir"
if [[ ! -f "$test_dir/node_modules/puppeteer-core/package.json" ]]; then
  if ! command -v npm >/dev/null; then ./scripts/install-deps.sh npm; fi
  (cd "$test_dir" && npm install --no-audit --no-fund --silent puppeteer-core@24.15.0 >/dev/null)
fi
cp tests/web/browser_test.mjs "$test_dir/"

# What the page fetches, compressed as a server would send it.
total=0
for f in build/web/*; do
  total=$((total + $(gzip -9 -c "$f" | wc -c)))
done
echo "web_download_gzip_bytes = $total"

# A free port on 127.0.0.1, the page served from there for the test's life.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 "$port" --directory build/web >"$test_dir/server.log" 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$profile"' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/index.html" >/dev/null && break
  sleep 0.1
done
mkdir -p "$test_dir/screenshots"
# The test's own waits are bounded; this bounds a browser that stops answering altogether.
timeout --kill-after=30 900 node "$test_dir/browser_test.mjs" "http://127.0.0.1:$port/index.html?scene=2" /usr/bin/chromium \
  "$profile" "$test_dir/screenshots"
