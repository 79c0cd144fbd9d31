#!/usr/bin/env bash
# Installs what is missing, builds the demo program (and its frame-cost benchmark) in Release and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVELMOOR_BUILD_TESTS=OFF
cmake --build build-release -j "$jobs" --target velmoor-demos velmoor-demo-frame-cost
exec ./build-release/demo/velmoor-demos "$@"
