# Web: libcurl for downloads on the worker thread.
pkg_check_modules(VELSTRAND_WEB_CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(velstrand_platform PUBLIC PkgConfig::VELSTRAND_WEB_CURL)
