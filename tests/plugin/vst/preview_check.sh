#!/usr/bin/env bash
# Previews the demo taal and exports it as the README's command does, and
# checks the WAV and the MIDI file. Usage: preview_check.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
ROOT=$1
BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
bash "$ROOT/tools/demo/play-preview.sh" "$BUILD" "$WORK/preview.wav" "$WORK/preview.mid" >/dev/null
bash "$ROOT/tools/demo/check-preview.sh" "$WORK/preview.wav" "$WORK/preview.mid"
