#!/usr/bin/env bash
# Plays the demo through the plug-in and checks with sox that the WAV holds
# stereo audio that is neither silent nor clipped.
set -euo pipefail
ROOT=$1
BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
bash "$ROOT/scripts/play-demo.sh" "$BUILD" "$WORK/demo.wav" >/dev/null
bash "$ROOT/tools/demo/check-wav.sh" "$WORK/demo.wav" "" 10
