#!/usr/bin/env bash
# Sets up the machine, builds the plug-in, the command-line host and the demo
# library, and plays the demo piece (a tabla over a tanpura drone) through the
# host into a WAV file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" -j "$JOBS" --target Zephyro_VST zyhost zephyro_demo

BUILD=$(cd "$BUILD_DIR" && pwd)
OUT="$BUILD/demo/ZephyroDemo.wav"

# The demo's data root (its Bases folder); the demo's data folder lies beside the plug-in file.
HALVEX_DEMODATA="$BUILD/demo-root" "$BUILD/tools/zyhost" "$BUILD/vst/Zephyro.so" \
  --rate 48000 --tempo 120 \
  --midi "$BUILD/demo/ZephyroDemo.mid" \
  --layer 1=TABLA --layer "2=TANPURA MID" \
  --out "$OUT"

echo "The demo is in $OUT"
