#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent: packages that dpkg already reports as installed are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  juce-modules-source fst-dev
  libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
  libxinerama-dev libxrandr-dev libxcursor-dev libjpeg-dev libpng-dev zlib1g-dev
  xvfb xauth sox
  # The demo preview's MIDI export, read back by a parser of its own (midicsv).
  midicsv
  fonts-proggy fonts-liberation2
  # The fuzz harnesses: clang and its libFuzzer runtime (libclang_rt.fuzzer of Debian 12's clang 14).
  clang libclang-rt-14-dev
  # The code style's formatter (scripts/format.sh, scripts/check-format.sh).
  clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
