#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake git pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev
  zlib1g-dev libjpeg62-turbo-dev
  libpng-dev  # only the PNG cross-check test and benchmark baseline
  zip unzip
  clang libclang-rt-14-dev
  xfonts-base pcf2bdf  # only tools/make_font_atlases.py
  glbsp  # the GL node builder maps are run through
  libmikmod-dev  # only the test that plays the sample's music modules
  xvfb x11-apps xdotool  # only the tests on an X server of their own (Xvfb, xwd)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
