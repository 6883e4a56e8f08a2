#!/usr/bin/env bash
# Installs what the game needs, builds it, and plays it: in a window when a display answers,
# otherwise the bot plays level 1 headless, printing its progress and its result.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/build velstrand

# True when a display server answers (a set DISPLAY alone may name a server that is gone).
display_answers() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket="$WAYLAND_DISPLAY"
    [ "${socket#/}" = "$socket" ] && socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket"
    [ -S "$socket" ] && return 0
  fi
  if [ -n "${DISPLAY:-}" ]; then
    if command -v xdpyinfo >/dev/null; then
      timeout 5 xdpyinfo >/dev/null 2>&1 && return 0
    else
      return 0  # cannot ask; the game itself says "no display" (exit code 2) when there is none
    fi
  fi
  return 1
}

# The demo plays into a data folder of its own, so the player's saves and score stay as they are.
headless() {
  echo "velstrand: no display; the bot plays level 1 headless (data folder build/demo-data, report build/report.json)"
  exec ./build/app/velstrand --headless --level 1 --autoplay --max-seconds 600 --data-dir build/demo-data \
    --report build/report.json
}

if [ "$#" -gt 0 ]; then
  exec ./build/app/velstrand "$@"
fi
display_answers || headless
status=0
./build/app/velstrand || status=$?
[ "$status" -eq 2 ] && headless
exit "$status"
