# Physics runs on Bullet 3 (single precision, as Debian builds it). The headers are public to the
# platform's users only so that the physics benchmark can compare against raw Bullet calls.
pkg_check_modules(VELSTRAND_BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(${layer_target} PUBLIC PkgConfig::VELSTRAND_BULLET)
