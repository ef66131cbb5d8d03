#!/usr/bin/env bash
# Fails when a C++ source under src/, tests/ or bench/ differs from the project's clang-format
# style (.clang-format at the root). Fix with: scripts/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/zorvane-format.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/zorvane-format.$$ | cut -d: -f1 | sort -u |
    sed 's/^/not formatted: /'
  rm -f /tmp/zorvane-format.$$
  echo "run scripts/check-format.sh --fix"
  exit 1
fi
rm -f /tmp/zorvane-format.$$
