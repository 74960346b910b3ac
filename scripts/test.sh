#!/usr/bin/env bash
# Sets up the machine, checks the code style, builds everything and runs the whole test suite:
# once in a release build (g++, the plug-in as shipped), once in the sanitizer build (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, leaks detected), then a short, repeatable run
# of every fuzz harness, built by the sanitizer build on the same libraries (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh

export JOBS=${JOBS:-$(nproc)}
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
# Each test case runs in a process of its own, which spends much of its short
# life starting and waiting: twice as many as there are cores keep them busy.
TEST_JOBS=$((JOBS * 2))

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$TEST_JOBS"

bash scripts/sanitizer-build.sh build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$TEST_JOBS"

FUZZ_BUILD_DIR=build-asan FUZZ_NO_BUILD=1 bash scripts/fuzz.sh
