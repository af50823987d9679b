#!/usr/bin/env bash
# Installs everything arena needs to build, run and test on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  bubblewrap libseccomp-dev util-linux nlohmann-json3-dev libboost-math-dev libcli11-dev libfmt-dev
  slurm-wlm munge
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libpng-dev libpulse-dev
  pulseaudio mpg123 lame sox
  xvfb xauth xdotool imagemagick
  fonts-dejavu-core
  python3
  clang libclang-rt-14-dev valgrind
  zlib1g-dev chromium
  libsqlite3-dev libsodium-dev libarchive-dev libboost-dev curl
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
