#!/usr/bin/env bash
# Configures and builds everything into build/; with --no-tests only orbeno-host and the plug-in.
# The number of parallel jobs is CMAKE_BUILD_PARALLEL_LEVEL when set (a shared machine), else one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
case "${1:-}" in
  "") ;;
  --no-tests) targets=(--target orbeno-host PlugVorkan62UniKaprolint) ;;
  *) echo "usage: bash scripts/build.sh [--no-tests]" >&2; exit 2 ;;
esac
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
