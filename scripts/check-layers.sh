#!/usr/bin/env bash
# Fails, naming the places, where a source includes a header of a layer above its own. The layers, lowest
# first (a layer may include its own headers and those of the layers below it):
#   platform/ -> engine/ -> plugin/sampler/ -> plugin/definitions/ -> plugin/ -> gui/ -> tools/, bench/, resources/
# A quoted include is looked up as the compiler finds it: beside the file, then in each layer's folder.
#
# Inside the engine, a folder per area, it also fails on two folders that include each other, unless the pair
# is one of those below, which the object model makes (each line says why). Tests sit above everything.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every source of the layers, then each quoted include they make (file:line:text); awk looks each
# include up among the sources and compares the layers.
sources() { find platform engine plugin gui -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \); }
includes() { grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' platform engine plugin gui \
               --include='*.h' --include='*.cpp' --include='*.inc'; }

# Engine folders that include each other, and why they may.
allowed_pairs="
catalogue rhythm       # catalogue items are rhythmic items; items find their folder and catalogue by path
components compositions # a components file sets the file version the compositions manager keeps; it deletes with the manager's items
compositions instruments # instruments and parts read their layout by the file version the compositions manager keeps
compositions loops     # a composition owns its loop ranges; a loop range names its composition in the file
compositions rhythm    # sequences read by the file version; a render asks its track's composition
compositions tracks    # a composition owns its tracks; a track names its composition
ornaments rhythm       # an element's override is made from the item's strokes; sequences read and render overrides
rhythm strokes         # stroke items hold stroke sets; a stroke finds the item that sounds it
rhythm tracks          # a sequence renders into an instrument track; the track holds and reads its sequence
"

failed=0

if ! awk '
  function layer(path) {
    if (path ~ /^platform\//) return 0
    if (path ~ /^engine\//) return 1
    if (path ~ /^plugin\/sampler\//) return 2
    if (path ~ /^plugin\/definitions\//) return 3
    if (path ~ /^plugin\//) return 4
    if (path ~ /^gui\//) return 5
    return 6
  }
  BEGIN {
    split("platform engine sampler definitions plug-in window tools", names, " ")
    split("platform engine plugin/sampler/include plugin/definitions plugin gui", roots, " ")
    bad = 0
  }
  NR == FNR { known[$0] = 1; next }
  {
    split($0, part, ":")
    file = part[1]; number = part[2]
    if (! match($0, /"[^"]+"/)) next
    include = substr($0, RSTART + 1, RLENGTH - 2)
    dir = file; sub(/\/[^\/]*$/, "", dir)
    target = ""
    if ((dir "/" include) in known) target = dir "/" include
    for (i = 1; target == "" && i <= 6; ++i)
      if ((roots[i] "/" include) in known) target = roots[i] "/" include
    if (target == "") next
    from = layer(file); to = layer(target)
    if (to > from) {
      printf "%s:%s: the %s layer includes %s of the %s layer above it\n", file, number, names[from + 1], include, names[to + 1]
      bad = 1
    }
  }
  END { exit bad }
' <(sources) <(includes); then
  failed=1
fi

# Engine folders that include each other.
edges=$(grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' engine --include='*.h' --include='*.cpp' \
          --include='*.inc' -H | sed -E 's|^engine/([a-z]+)/[^:]*:.*"([a-z]+)/$|\1 \2|' | sort -u)
while read -r from to; do
  [ "$from" \< "$to" ] && [ -d "engine/$to" ] || continue
  grep -qx "$to $from" <<<"$edges" || continue
  if ! grep -qE "^$from +$to( |$)" <<<"$allowed_pairs"; then
    echo "engine/$from and engine/$to include each other (scripts/check-layers.sh lists the pairs the object model makes)"
    failed=1
  fi
done <<<"$edges"

if [ "$failed" -ne 0 ]; then
  echo "check-layers: an include points up a layer, or two engine folders include each other; see above"
  exit 1
fi
