#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything with warnings as errors and
# runs every test (the window test runs under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"
