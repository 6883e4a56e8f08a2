# Web: libcurl for downloads on the worker thread.
pkg_check_modules(VELSTRAND_WEB_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(${layer_target} PUBLIC PkgConfig::VELSTRAND_WEB_CURL)
