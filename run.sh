#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Ostrell.
# The program runs in build-release/run, where its settings file
# (./translations/user.ini) and preset folder (./data) live.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DOSTRELL_TESTS=OFF -DOSTRELL_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target ostrell

mkdir -p "$build/run/translations" "$build/run/data"
cd "$build/run"
exec ../app/ostrell "$@"
