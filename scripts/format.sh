#!/usr/bin/env bash
# Formats every C++ source of the tree in place with the project's style (.clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
scripts/format-files.sh | xargs -d '\n' -P "$(nproc)" -n 20 "$CLANG_FORMAT" -i --style=file
