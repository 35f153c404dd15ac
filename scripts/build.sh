#!/usr/bin/env bash
# Configures and builds the whole project into build/ (build-asan/ with VK_SANITIZE=1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Cache hits across checkouts in other folders need paths relative to the checkout.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}

build_dir=build
extra=()
if [[ "${VK_SANITIZE:-0}" == 1 ]]; then
  build_dir=build-asan
  extra+=(-DVK_SANITIZE=ON)
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >&2
cmake --build "$build_dir" -j "${VK_JOBS:-$(nproc)}" >&2
echo "$build_dir"
