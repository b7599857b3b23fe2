#!/usr/bin/env bash
# The whole test suite, from a fresh machine: installs what is missing, builds
# and runs every test in an AddressSanitizer + UndefinedBehaviorSanitizer
# build, runs the valgrind checks, a bounded fuzzing run and a benchmark smoke
# run, and ends with the test suite of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh test
jobs="$(nproc)"

step() { printf '\n=== %s\n' "$*"; }

step "build"
cmake -S . -B build > /dev/null
cmake --build build -j "$jobs"

step "sanitizer build (address + undefined) and its test suite"
cmake -S . -B build-asan -DGATE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug > /dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest -j "$jobs" --output-on-failure --timeout 900)

if [ -x tools/valgrind_runs.sh ]; then step "valgrind"; tools/valgrind_runs.sh; fi
if [ -x tools/fuzz.sh ]; then step "fuzzing"; tools/fuzz.sh 120; fi
if [ -x bench/run.sh ]; then step "benchmark smoke run"; bench/run.sh --smoke; fi

step "test suite"
(cd build && ctest -j "$jobs" --output-on-failure --timeout 900)
