#!/usr/bin/env bash
# Installs what the game needs, builds everything, and runs every test (arguments go to ctest).
# `./test.sh --sanitize [ctest arguments]` does the same in build-sanitize/, built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer: any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--sanitize" ]; then
  shift
  ./scripts/setup
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  [ -f build-sanitize/CMakeCache.txt ] ||
    cmake -S . -B build-sanitize "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELSTRAND_SANITIZE=ON
  cmake --build build-sanitize -j"$(nproc)"
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  # Mesa's software GL driver is unloaded at exit while its allocations are still in use; LeakSanitizer
  # then reports them from an unknown module, which no suppression can name. Loaded from the start (after
  # the sanitizer runtime, which must come first), the driver stays, and only our own leaks are reported.
  driver="/usr/lib/$(c++ -print-multiarch)/dri/swrast_dri.so"
  if [ -f "$driver" ]; then
    export LD_PRELOAD="$(c++ -print-file-name=libasan.so) $driver${LD_PRELOAD:+ $LD_PRELOAD}"
  fi
  exec ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" "$@"
fi

./scripts/build
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
