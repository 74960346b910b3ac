#!/usr/bin/env bash
# Fails, naming the places, where a C++ source of the tree differs from the project's style (.clang-format).
# scripts/format.sh mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
scripts/format-files.sh | xargs -d '\n' -P "$(nproc)" -n 20 "$CLANG_FORMAT" --dry-run --Werror --style=file
