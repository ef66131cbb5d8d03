#!/usr/bin/env bash
# Installs the Debian packages the game and its tests build against (see below for the web).
# Skips what is already installed; needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsqlite3-dev libbullet-dev librecast-dev libglm-dev libfmt-dev
  libsdl2-dev libimgui-dev libopenal-dev libcurl4-openssl-dev libstb-dev
  libgl-dev libgl1-mesa-dri fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
# `install-deps.sh web`: the browser build's toolchain as well; `web-test`: and its test's
# browser; `npm`: only npm.
case "${1:-}" in
  web) packages+=(emscripten node-acorn nodejs) ;;
  web-test) packages+=(emscripten node-acorn nodejs chromium curl) ;;
  npm) packages=(npm) ;;  # where node came without it
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
