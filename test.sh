#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh --test

build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DOSTRELL_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"

# A short bounded fuzzing run of the device reply parser and the codecs.
if command -v clang++ >/dev/null; then
    fuzz/run.sh 30
fi

export QT_QPA_PLATFORM=offscreen
# Leak detection is off: the toolkit and fontconfig keep process-lifetime allocations.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j"$(nproc)"
