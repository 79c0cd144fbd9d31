#!/usr/bin/env bash
# A long random-input soak of the demo program in Release: every screen of the catalogue in turn,
# through the headless runner, with drags, key holds, F1 and pauses. Prints the figures (steps,
# non-finite bodies, resident memory at start and end, the heap the program holds, the C
# allocator's arena) and, on stderr, the memory every 20,000 steps. Exits 1 when a body went
# non-finite. Options go to the program:
#   bash scripts/soak.sh [--seed N] [--rounds N] [--steps-per-visit N] [--report-every N]
# (defaults here: seed 1, 8 rounds, 2,000 steps a visit: about 225,000 steps).
set -euo pipefail
cd "$(dirname "$0")/.."

# The build's output goes to stderr: stdout has the figures only.
bash scripts/ensure-packages.sh >&2

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVELMOOR_BUILD_TESTS=OFF >&2
cmake --build build-release -j "$jobs" --target velmoor-soak >&2
exec ./build-release/tools/soak/velmoor-soak --seed 1 --rounds 8 --steps-per-visit 2000 --report-every 20000 "$@"
