#!/usr/bin/env bash
# Plays the demo piece (a tabla over a tanpura drone) through the plug-in with
# the command-line host. Usage: play-demo.sh BUILD_DIR OUT.wav
set -euo pipefail
BUILD=$(cd "$1" && pwd)
OUT=$2

# The demo's data root (its Bases folder); the demo's data folder lies beside the plug-in file.
HALVEX_DEMODATA="$BUILD/demo-root" "$BUILD/tools/zyhost" "$BUILD/vst/Zephyro.so" \
  --rate 48000 --tempo 120 \
  --midi "$BUILD/demo/ZephyroDemo.mid" \
  --layer 1=TABLA --layer "2=TANPURA MID" \
  --out "$OUT"
