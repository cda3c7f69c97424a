#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all (or the ones named).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGOLDLEAF_TESTS=OFF -DGOLDLEAF_BENCH=ON
cmake --build build/bench -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for b in build/bench/bench/*_bench; do
  name=$(basename "$b")
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    echo "== $name"
    "$b" --benchmark_min_time=0.2
  fi
done
