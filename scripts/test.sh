#!/usr/bin/env bash
# Installs what is missing, builds the Debug build with AddressSanitizer and UBSan, and runs
# every test through CTest. Extra arguments go to ctest (for example -R Scene).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGOLDLEAF_SANITIZE=ON -DGOLDLEAF_BENCH=OFF
cmake --build build/test -j "$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
