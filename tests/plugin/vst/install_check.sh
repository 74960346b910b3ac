#!/usr/bin/env bash
# Installs the built plug-in and its demo data with `cmake --install` into
# temporary folders (the default ~/.vst with HOME pointing at one, an install
# prefix, and a DESTDIR stage), and checks for each that
# - the plug-in and a complete copy of the data folder are there;
# - installing again over an older data folder leaves none of its stale files,
#   and nothing beside the data folder is touched;
# - the installed plug-in, loaded through zyhost, finds the data beside itself:
#   it lists the demo programs and plays a note.
# Usage: install_check.sh BUILD_DIR ZYHOST CMAKE ZY_VST_INSTALL_DIR CMAKE_INSTALL_PREFIX
set -euo pipefail
BUILD=$1
HOST=$2
CMAKE=$3
CONFIGURED_DIR=$4
CONFIGURED_PREFIX=$5
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# Inside a prefix, the configured relative folder, else lib/vst.
inside=${CONFIGURED_DIR:-lib/vst}

check() {
  local name=$1 dest=$2
  shift 2
  echo "== $name: $dest"
  "$@" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "$name: the install failed"; }
  [ -f "$dest/Zephyro.so" ] || fail "$name: no $dest/Zephyro.so"
  diff -r "$BUILD/vst/ZephyroData" "$dest/ZephyroData" || fail "$name: the installed data differs from the built data"

  # An older installation: files the current demo library no longer has,
  # and a file of the user's beside the plug-in.
  echo old >"$dest/ZephyroData/Stale.wav"
  mkdir -p "$dest/ZephyroData/Definitions/Old"
  echo old >"$dest/ZephyroData/Definitions/Old/Programs.def"
  rm "$dest/ZephyroData/Definitions/Instruments.def"
  echo mine >"$dest/Other.so"
  "$@" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "$name: the second install failed"; }
  [ ! -e "$dest/ZephyroData/Stale.wav" ] || fail "$name: a stale sample stayed"
  [ ! -e "$dest/ZephyroData/Definitions/Old" ] || fail "$name: a stale folder stayed"
  diff -r "$BUILD/vst/ZephyroData" "$dest/ZephyroData" || fail "$name: the reinstalled data differs from the built data"
  [ "$(cat "$dest/Other.so")" = mine ] || fail "$name: a file beside the data folder was touched"

  # The plug-in as a host loads it: an empty data root (no data folder of its
  # own), so the data comes from beside the plug-in file.
  local root="$WORK/root-$name"
  mkdir -p "$root"
  local run=(env HALVEX_DEMODATA="$root" XDG_DATA_HOME="$WORK/xdg" XDG_CONFIG_HOME="$WORK/config"
             "$HOST" "$dest/Zephyro.so")
  "${run[@]}" --info >"$WORK/info.txt" 2>&1 || { cat "$WORK/info.txt"; fail "$name: zyhost --info failed"; }
  grep -qx 'program 1: TABLA' "$WORK/info.txt" || { cat "$WORK/info.txt"; fail "$name: the demo programs are missing"; }
  grep -qx 'program 2: TANPURA MID' "$WORK/info.txt" || { cat "$WORK/info.txt"; fail "$name: the demo programs are missing"; }
  "${run[@]}" --program "TANPURA MID" --note 60:100:0:1 --length 1.5 --out "$WORK/note.wav" >"$WORK/play.txt" 2>&1 \
    || { cat "$WORK/play.txt"; fail "$name: zyhost could not play a note"; }
  local rms
  rms=$(sox "$WORK/note.wav" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}')
  echo "rms=$rms"
  awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "$name: the note is silent"
}

# The default: ~/.vst of the installing user (only when the build chose no folder).
if [ -z "$CONFIGURED_DIR" ] && [ "$CONFIGURED_PREFIX" = /usr/local ]; then
  mkdir -p "$WORK/home"
  check home "$WORK/home/.vst" env HOME="$WORK/home" "$CMAKE" --install "$BUILD"
fi

check prefix "$WORK/prefix/$inside" "$CMAKE" --install "$BUILD" --prefix "$WORK/prefix"

# A package staged below DESTDIR for /usr.
check stage "$WORK/stage/usr/$inside" env DESTDIR="$WORK/stage/" "$CMAKE" --install "$BUILD" --prefix /usr
[ -z "$(ls -A "$WORK/stage")" ] || [ "$(ls -A "$WORK/stage")" = usr ] || fail "stage: files outside the prefix"

# A data folder that is the user's link to a library elsewhere: the link is
# replaced, the library it points at stays whole.
echo "== link"
dest="$WORK/prefix/$inside"
mkdir -p "$WORK/library/Definitions"
echo mine >"$WORK/library/Definitions/Instruments.def"
rm -rf "$dest/ZephyroData"
ln -s "$WORK/library" "$dest/ZephyroData"
"$CMAKE" --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "link: the install failed"; }
[ "$(cat "$WORK/library/Definitions/Instruments.def")" = mine ] || fail "link: the linked library was touched"
[ ! -L "$dest/ZephyroData" ] || fail "link: the link stayed"
diff -r "$BUILD/vst/ZephyroData" "$dest/ZephyroData" || fail "link: the installed data differs from the built data"

echo "install checks passed"
