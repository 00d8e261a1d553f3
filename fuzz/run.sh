#!/usr/bin/env bash
# Builds the reply-parser fuzz target with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs it for a bounded time.
#   fuzz/run.sh [seconds]   (default 30)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
seconds="${1:-30}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
mkdir -p "$out/corpus"

clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -Wall -Wextra \
    -I"$root/model" $(pkg-config --cflags Qt5Core) \
    "$here/fuzz_replies.cpp" "$root"/model/*.cpp \
    $(pkg-config --libs Qt5Core) -o "$out/fuzz_replies"

# New inputs go to the build folder; the seeds in the repository stay as they are.
ASAN_OPTIONS=detect_leaks=0 "$out/fuzz_replies" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "$here/corpus"
