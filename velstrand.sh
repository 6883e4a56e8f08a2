#!/usr/bin/env bash
# Installs what the game needs, builds it, and plays it: in a window when there is a display,
# otherwise the headless run of the first scene with its progress and report.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/build velstrand
if [ "$#" -gt 0 ]; then
  exec ./build/app/velstrand "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/velstrand
else
  echo "velstrand: no display; running the first scene headless"
  exec ./build/app/velstrand --headless --max-seconds 10 --report build/report.json
fi
