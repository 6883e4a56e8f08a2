#!/usr/bin/env bash
# Installs what the game needs, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f build/CMakeCache.txt ] || cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
