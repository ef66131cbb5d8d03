#!/usr/bin/env bash
# Installs what the game needs, builds it (Release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zorvane
exec ./build/release/src/app/zorvane "$@"
