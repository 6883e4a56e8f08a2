#!/usr/bin/env bash
# Installs what the game needs, builds everything, and runs every test (arguments go to ctest).
set -euo pipefail
cd "$(dirname "$0")"

./scripts/build
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
