#!/usr/bin/env bash
# Sets up the machine, builds the plug-in, the command-line host and the demo
# library, and plays the demo piece (a tabla over a tanpura drone) through the
# host into a WAV file. Then previews a taal of the demo library (Teentaal)
# through the plug-in into a second WAV file, exports it as a MIDI file, and
# checks both (sox for the audio, midicsv for the MIDI file).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" -j "$JOBS" --target Zephyro_VST zyhost zephyro_demo

OUT="$BUILD_DIR/demo/ZephyroDemo.wav"
bash scripts/play-demo.sh "$BUILD_DIR" "$OUT"
echo "The demo is in $(cd "$(dirname "$OUT")" && pwd)/$(basename "$OUT")"

PREVIEW="$BUILD_DIR/demo/ZephyroPreview.wav"
EXPORT="$BUILD_DIR/demo/ZephyroPreview.mid"
bash tools/demo/play-preview.sh "$BUILD_DIR" "$PREVIEW" "$EXPORT"
bash tools/demo/check-preview.sh "$PREVIEW" "$EXPORT"
echo "The preview is in $(cd "$(dirname "$PREVIEW")" && pwd)/$(basename "$PREVIEW"), its MIDI export in $(cd "$(dirname "$EXPORT")" && pwd)/$(basename "$EXPORT")"
