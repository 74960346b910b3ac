#!/usr/bin/env bash
# Plays the demo through the plug-in and checks with sox that the WAV holds
# stereo audio that is neither silent nor clipped.
set -euo pipefail
ROOT=$1
BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
bash "$ROOT/scripts/play-demo.sh" "$BUILD" "$WORK/demo.wav" >/dev/null
channels=$(soxi -c "$WORK/demo.wav")
seconds=$(soxi -D "$WORK/demo.wav")
stats=$(sox "$WORK/demo.wav" -n stat 2>&1)
rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stats")
peak=$(awk '/^(Maximum|Minimum) amplitude/ { v = $3 < 0 ? -$3 : $3; if (v > p) p = v } END { print p }' <<<"$stats")
echo "channels=$channels seconds=$seconds rms=$rms peak=$peak"
[ "$channels" = 2 ] || { echo "not stereo"; exit 1; }
awk -v s="$seconds" 'BEGIN { exit !(s > 10) }' || { echo "too short"; exit 1; }
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || { echo "silent"; exit 1; }
awk -v p="$peak" 'BEGIN { exit !(p < 1.0) }' || { echo "clipped"; exit 1; }
