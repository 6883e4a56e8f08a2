# Rendering: SDL2 for the window, libepoxy for GL entry points, stb for image decode and PNG encode
# (libstb carries the implementations).
pkg_check_modules(VELSTRAND_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(VELSTRAND_EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(VELSTRAND_STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(${layer_target} PUBLIC PkgConfig::VELSTRAND_SDL2 PkgConfig::VELSTRAND_EPOXY PkgConfig::VELSTRAND_STB)
