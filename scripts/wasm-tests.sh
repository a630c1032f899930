#!/bin/sh
# Builds the core (grid, evaluation, strategy, storage, exchange) and its
# GoogleTest suites in WebAssembly with Debian's emscripten and runs each
# suite under node. The libraries come from scripts/install-wasm-deps.sh
# (built once, then kept in build-wasm/deps).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${WASM_BUILD:-$ROOT/build-wasm/core}
JOBS=${JOBS:-2}
"$ROOT/scripts/install-wasm-deps.sh"
# Debian's emscripten runs its JavaScript tools with node and finds their
# module (acorn) in Debian's node folder.
export NODE_PATH=/usr/share/nodejs
if [ ! -f "$BUILD/build.ninja" ]; then
  emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBIDSIM_TESTS=ON \
    -DBIDSIM_WERROR=ON -DBIDSIM_WASM_DEPS="${WASM_DEPS:-$ROOT/build-wasm/deps}/prefix"
fi
cmake --build "$BUILD" -j "$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
