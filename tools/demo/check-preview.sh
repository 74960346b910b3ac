#!/usr/bin/env bash
# Checks the demo preview and its MIDI export (play-preview.sh): the WAV with
# sox (stereo, 8.5 s, neither silent nor clipped), the MIDI file with midicsv
# (one track of 480 ticks a quarter note, format 1, the cell markers of two
# cycles of Teentaal's 16 beats, all notes off at their end).
# Usage: check-preview.sh PREVIEW.wav EXPORT.mid
set -euo pipefail
WAV=$1
MID=$2

bash "$(dirname "$0")/check-wav.sh" "$WAV" "preview: " 8.4 8.6

csv=$(midicsv "$MID")
header=$(awk -F', ' '$3 == "Header" { print $4, $5, $6 }' <<<"$csv")
cells=$(grep -c 'Text_t, "Cell# ' <<<"$csv" || true)
firstCells=$(grep -c 'Text_t, "Cell# 0000' <<<"$csv" || true)
notes=$(awk -F', ' '$3 == "Note_on_c" && $6 > 0' <<<"$csv" | wc -l)
# The last event before the end of the track, and the track's end.
last=$(awk -F', ' '$1 == 1 && $3 != "End_track" { l = $2 " " $3 " " $5 } END { print l }' <<<"$csv")
echo "export: header(format tracks division)=$header cells=$cells cycles=$firstCells notes=$notes last=$last"
[ "$header" = "1 1 480" ] || { echo "export: not one track of format 1 at 480 ticks"; exit 1; }
[ "$cells" = 32 ] && [ "$firstCells" = 2 ] || { echo "export: not two cycles of 16 cells"; exit 1; }
[ "$notes" -gt 0 ] || { echo "export: no notes"; exit 1; }
[ "$last" = "15360 Control_c 123" ] || { echo "export: no all-notes-off at the end of two cycles"; exit 1; }
echo "preview and export: ok"
