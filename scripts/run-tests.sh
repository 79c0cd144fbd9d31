#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs the whole test suite; the browser tests
# (web.*) also build the web page first (scripts/run-web.sh --build-only, into build-web/).
# Usage: bash scripts/run-tests.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/ensure-packages.sh

build_dir=${1:-build}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)

# The browser tests need Debian's emscripten (for the page) and Chromium with its driver. When
# they cannot be installed the tests are skipped, saying why; a web build that fails is a failure.
if bash scripts/ensure-packages.sh emscripten node-acorn python3 chromium chromium-driver; then
  bash scripts/run-web.sh --build-only
else
  echo "run-tests.sh: emscripten or chromium could not be installed: the browser tests (web.*) will be skipped"
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
