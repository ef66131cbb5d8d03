#!/usr/bin/env bash
# Builds the browser version (WebAssembly + WebGL 2) into build/web/: the page, the game's
# script, its WebAssembly and its preloaded data. Installs what it needs first (Debian's
# emscripten and node-acorn among them). The libraries built from source are fetched from
# upstream, or taken from ZV_THIRD_PARTY_DIR (default: ../shared/third_party beside the
# clone, when there). The CMake build folder build/web-cmake is kept between runs.
# Serve it with: python3 -m http.server --bind 127.0.0.1 8000 --directory build/web
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh web

if [[ -z "${ZV_THIRD_PARTY_DIR:-}" && -d ../shared/third_party ]]; then
  ZV_THIRD_PARTY_DIR="$(cd ../shared/third_party && pwd)"
fi
if [[ -z "${ZV_THIRD_PARTY_DIR:-}" ]]; then
  echo "no ZV_THIRD_PARTY_DIR and no ../shared/third_party: fetching the libraries from upstream"
fi
export NODE_PATH=/usr/share/nodejs  # emscripten's JavaScript optimiser needs Debian's acorn
jobs="${ZV_WEB_JOBS:-6}"
mkdir -p build

emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZV_THIRD_PARTY_DIR="${ZV_THIRD_PARTY_DIR:-}" >build/web-configure.log 2>&1 || {
  cat build/web-configure.log
  exit 1
}
cmake --build build/web-cmake -j "$jobs" --target zorvane

rm -rf build/web
mkdir -p build/web
cp build/web-cmake/src/app/zorvane.{js,wasm,data} build/web/
cp web/* build/web/
echo "built build/web/ (serve: python3 -m http.server --bind 127.0.0.1 8000 --directory build/web)"
