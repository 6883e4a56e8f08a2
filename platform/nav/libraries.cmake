# Recast/Detour ship no CMake config: find the headers and the three libraries directly.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
target_include_directories(${layer_target} PRIVATE "${RECAST_INCLUDE_DIR}")
target_link_libraries(${layer_target} PUBLIC ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
