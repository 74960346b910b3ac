#!/usr/bin/env bash
# Configures and builds the sanitizer build: clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# the whole test suite (no plug-in file, no benchmarks) and the libFuzzer harnesses of the file
# readers on the same libraries. scripts/test.sh runs its tests and its harnesses; scripts/fuzz.sh
# builds only the harnesses.
#
#   sanitizer-build.sh DIR [TARGET...]     every target when none is named
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?usage: sanitizer-build.sh DIR [TARGET...]}
shift
JOBS=${JOBS:-$(nproc)}
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

cmake -S . -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DZY_SANITIZE=ON -DZY_FUZZ=ON -DZY_BUILD_PLUGIN=OFF
cmake --build "$BUILD" -j "$JOBS" ${1:+--target "$@"}
