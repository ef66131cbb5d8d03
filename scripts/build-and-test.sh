#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything with warnings as errors and
# runs every test (the window test runs under Xvfb), then the console fuzz run under the
# sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"
# The console fuzz run once more under AddressSanitizer and UBSan (the asan preset). Only its
# executable and what it links are built that way, which keeps the whole run short.
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target console_fuzz_tests
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build/asan/tests/fuzz/console_fuzz_tests
