#!/usr/bin/env bash
# Installs what the game needs, builds it, and plays it: in a window when there is a display,
# otherwise the headless run of the first scene with its progress and report.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f build/CMakeCache.txt ] || cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target velstrand

if [ "$#" -gt 0 ]; then
  exec ./build/app/velstrand "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/velstrand
else
  echo "velstrand: no display; running the first scene headless"
  exec ./build/app/velstrand --headless --max-seconds 10 --report build/report.json
fi
