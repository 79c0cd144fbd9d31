#!/usr/bin/env bash
# The demo program in a web browser: installs what is missing (Debian's emscripten), builds the
# page into build-web/ (build-web/www/: index.html, page.js, velmoor.js, velmoor.wasm) and serves
# it on http://127.0.0.1:8000/ (loopback only; Ctrl-C stops it).
#   bash scripts/run-web.sh [--port N] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."

port=8000
build_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "run-web.sh: --port needs a number" >&2; exit 2; }
      port=$2
      shift 2
      ;;
    --build-only) build_only=1; shift ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run-web.sh: unknown argument '$1' (expected --port N or --build-only)" >&2; exit 2 ;;
  esac
done
case "$port" in
  ''|*[!0-9]*) echo "run-web.sh: '$port' is not a port number" >&2; exit 2 ;;
esac

bash scripts/ensure-packages.sh emscripten node-acorn python3

# Debian's emscripten finds Debian's acorn (its JavaScript optimiser needs it) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVELMOOR_WITH_THREADS=OFF --no-warn-unused-cli >/dev/null
cmake --build build-web -j "$jobs"
echo "Built build-web/www/ ($(du -cb build-web/www/velmoor.wasm build-web/www/velmoor.js build-web/www/page.js | tail -1 | cut -f1) bytes of program and script)"

if [ "$build_only" -eq 1 ]; then
  exit 0
fi
echo "Serving the demos on http://127.0.0.1:$port/ (Ctrl-C stops it)"
cd build-web/www
exec python3 -m http.server "$port" --bind 127.0.0.1
