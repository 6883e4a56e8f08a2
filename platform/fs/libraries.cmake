# File layer: zlib inflates the deflated entries of an app package (an APK's assets are a zip archive).
find_package(ZLIB REQUIRED)
target_link_libraries(${layer_target} PUBLIC ZLIB::ZLIB)
