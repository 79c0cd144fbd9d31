#!/usr/bin/env bash
# Builds the engine's tests and the benchmark scenes' golden test with ThreadSanitizer and runs
# them: both step worlds with several workers (tests/engine/simulator/WorkerCountTest.cpp, the
# golden scenes at 4 workers), so a data race between the workers of a step stops the run.
# Usage: bash scripts/run-thread-sanitizer-tests.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh

build_dir=${1:-build-tsan}
jobs=$(nproc 2>/dev/null || echo 2)
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOOR_SANITIZE_THREAD=ON -DVELMOOR_BUILD_DEMOS=OFF
cmake --build "$build_dir" -j "$jobs" --target velmoor-engine-tests velmoor-bench-scene-tests
"$build_dir/tests/engine/velmoor-engine-tests" --gtest_brief=1
"$build_dir/tests/bench/velmoor-bench-scene-tests" --gtest_brief=1
