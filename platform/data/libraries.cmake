# Data: pugixml for XML documents (the remote ad configuration).
find_package(pugixml REQUIRED)
target_link_libraries(${layer_target} PUBLIC pugixml::pugixml)
# glTF 2.0 models: tinygltf (header-only; Debian's libtinygltf-dev).
find_path(VELSTRAND_TINYGLTF_INCLUDE tiny_gltf.h REQUIRED)
target_include_directories(${layer_target} SYSTEM PRIVATE "${VELSTRAND_TINYGLTF_INCLUDE}")
# PNG chunks carry a CRC that zlib computes.
find_package(ZLIB REQUIRED)
target_link_libraries(${layer_target} PUBLIC ZLIB::ZLIB)
