#!/usr/bin/env bash
# Installs what the game needs, builds everything, and runs every test (arguments go to ctest).
# `./test.sh --sanitize [ctest arguments]` does the same in build-sanitize/, built with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer: any report fails the test that caused it (ctest gives
# the tests the leak suppressions of the Mesa driver, cmake/lsan-suppressions.txt, and keeps the leak
# checker from guessing at dynamic TLS bounds, which crashed it at exit: see CMakeLists.txt).
# `./test.sh --arm64 [ctest arguments]` cross-builds for aarch64 into build-arm64/ and runs the tests
# through qemu (scripts/setup --arm64 installs the cross toolchain and the arm64 libraries).
# VELSTRAND_JOBS limits the parallel jobs of either (default: every core).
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
  exec ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" "$@"
fi

if [ "${1:-}" = "--arm64" ]; then
  shift
  ./scripts/setup --arm64
  generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  [ -f build-arm64/CMakeCache.txt ] ||
    cmake -S . -B build-arm64 "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      --toolchain "$PWD/cmake/toolchains/aarch64-linux-gnu.cmake"
  cmake --build build-arm64 -j"${VELSTRAND_JOBS:-$(nproc)}"
  exec ctest --test-dir build-arm64 --output-on-failure -j"${VELSTRAND_JOBS:-$(nproc)}" "$@"
fi

./scripts/build
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
