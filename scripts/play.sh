#!/usr/bin/env bash
# Installs what is missing, builds the Release build and starts the game in a window.
# Extra arguments go to the game (see ./build/release/app/goldleaf --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOLDLEAF_TESTS=OFF -DGOLDLEAF_BENCH=OFF
cmake --build build/release -j "$(nproc)"
exec ./build/release/app/goldleaf "$@"
