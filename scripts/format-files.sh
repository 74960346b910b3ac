#!/usr/bin/env bash
# Lists the C++ sources the project's style covers, one a line, relative to the top of the tree: every
# .cpp, .h and .inc file under the source folders, without build output and third-party or generated files.
set -euo pipefail
cd "$(dirname "$0")/.."
find platform engine plugin gui tools tests bench \
    \( -path '*/third_party' -o -path '*/third-party' -o -path '*/generated' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print | LC_ALL=C sort
