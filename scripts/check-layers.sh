#!/usr/bin/env bash
# Fails when a source file under src/ includes a folder above its own layer. Layers, lowest
# first: platform/, world/, flow/, garage/, then car/ prompts/ pickups/ (side by side, never
# including each other), then realestate/ citylife/ ads/, then scenes/, then app/. A folder
# may include its own files and anything in a lower layer.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    platform) echo 0 ;; world) echo 1 ;; flow) echo 2 ;; garage) echo 3 ;;
    car | prompts | pickups) echo 4 ;; realestate | citylife | ads) echo 5 ;;
    scenes) echo 6 ;; app) echo 7 ;; *) echo "" ;;
  esac
}
status=0
while IFS=: read -r file _ line; do
  from=$(cut -d/ -f2 <<<"$file")
  to=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
  [[ "$from" == "$to" ]] && continue
  from_rank=$(rank "$from")
  to_rank=$(rank "$to")
  [[ -z "$from_rank" || -z "$to_rank" ]] && continue
  if ((to_rank >= from_rank)); then
    echo "layer break: $file includes $to/ (${line#*#include })"
    status=1
  fi
done < <(git ls-files 'src/*.cpp' 'src/*.h' | xargs grep -n '^#include "[^/"]*/' /dev/null)
exit $status
