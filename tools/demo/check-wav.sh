#!/usr/bin/env bash
# Checks a WAV file with sox: stereo, neither silent nor clipped, longer than
# MIN seconds and, with MAX, shorter than MAX seconds. Prints its figures and,
# on a failure, what is wrong, each line after PREFIX.
# Usage: check-wav.sh FILE.wav PREFIX MIN [MAX]
set -euo pipefail
WAV=$1
PREFIX=$2
MIN=$3
MAX=${4:-}

channels=$(soxi -c "$WAV")
seconds=$(soxi -D "$WAV")
stats=$(sox "$WAV" -n stat 2>&1)
rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stats")
peak=$(awk '/^(Maximum|Minimum) amplitude/ { v = $3 < 0 ? -$3 : $3; if (v > p) p = v } END { print p }' <<<"$stats")
echo "${PREFIX}channels=$channels seconds=$seconds rms=$rms peak=$peak"
[ "$channels" = 2 ] || { echo "${PREFIX}not stereo"; exit 1; }
if [ -z "$MAX" ]; then
  awk -v s="$seconds" -v min="$MIN" 'BEGIN { exit !(s + 0 > min + 0) }' || { echo "${PREFIX}too short"; exit 1; }
else
  awk -v s="$seconds" -v min="$MIN" -v max="$MAX" 'BEGIN { exit !(s + 0 > min + 0 && s + 0 < max + 0) }' ||
    { echo "${PREFIX}wrong length"; exit 1; }
fi
awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || { echo "${PREFIX}silent"; exit 1; }
awk -v p="$peak" 'BEGIN { exit !(p < 1.0) }' || { echo "${PREFIX}clipped"; exit 1; }
