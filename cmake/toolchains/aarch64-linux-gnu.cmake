# Cross build for 64-bit ARM Linux from Debian's multiarch packages (scripts/setup --arm64 installs them):
#   cmake -S . -B build-arm64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake
# Libraries come from the :arm64 packages; glm, nlohmann-json and CLI11 are architecture-independent and
# keep their CMake configs under /usr/share/cmake, hence "/" among the find roots. Build tools stay native.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu;/)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must see only the arm64 and the architecture-independent .pc files, never amd64's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs run through user-mode qemu. No `-L /usr/aarch64-linux-gnu`: the loader from the cross
# package would then meet the multiarch libc, and every program spins in its first pthread_create; the
# default loader path /lib/ld-linux-aarch64.so.1 comes from libc6:arm64.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64-static)
