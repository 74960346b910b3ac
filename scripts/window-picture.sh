#!/usr/bin/env bash
# Makes the README's picture of the window, docs/window.png: builds the
# window's screen test, runs it under Xvfb (it opens the plug-in's editor on a
# virtual X display and grabs it) and copies the editor's picture into docs/.
# The picture is only taken from a passing run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" -j "$JOBS" --target gui_screen_tests

SHOTS="$BUILD_DIR/screenshots"
rm -f "$SHOTS/editor.png"
ctest --test-dir "$BUILD_DIR" -R '^GuiScreen\.' --no-tests=error --output-on-failure
mkdir -p docs
cp "$SHOTS/editor.png" docs/window.png
echo "The window's picture is in $(pwd)/docs/window.png"
