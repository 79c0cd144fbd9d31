#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs the whole test suite.
# Usage: bash scripts/run-tests.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh

build_dir=${1:-build}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
