# Input: keyboard, mouse, touch and gamepad events and key names come from SDL2.
pkg_check_modules(VELSTRAND_INPUT_SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(${layer_target} PUBLIC PkgConfig::VELSTRAND_INPUT_SDL2)
