#!/usr/bin/env bash
# Sets up the machine, checks the code style, builds everything and runs the whole test suite:
# once in a release build, once with AddressSanitizer and UndefinedBehaviorSanitizer;
# then a short, repeatable run of every fuzz harness (scripts/fuzz.sh, its own clang build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh

JOBS=${JOBS:-$(nproc)}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZY_SANITIZE=ON -DZY_BUILD_PLUGIN=OFF
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

bash scripts/fuzz.sh
