#!/usr/bin/env bash
# Previews a taal of the demo library (Teentaal, from the tabla's "Cycles"
# folder) through the plug-in with the command-line host, as the librarian
# would play it at a host tempo of 120, and exports two cycles of it as a MIDI
# file. The preview runs on the plug-in's own clock, so it takes as long as it
# plays (8.5 s). Usage: play-preview.sh BUILD_DIR OUT.wav OUT.mid
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WAV=$2
MID=$3

HALVEX_DEMODATA="$BUILD/demo-root" "$BUILD/tools/zyhost" "$BUILD/vst/Zephyro.so" \
  --rate 48000 --tempo 120 \
  --program TABLA --param 0=0.5 \
  --folder Cycles --item Teentaal \
  --export-midi "$MID" --cycles 2 \
  --preview --length 8.5 --out "$WAV"
