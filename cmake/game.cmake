# The game: one folder per subsystem, built into one library above the whole engine. Its folders are
# listed here once; the game's include root links each of them, so `#include "level/GameManager.h"`
# resolves and nothing outside the game and the engine does.
set(VELSTRAND_GAME_FOLDERS level player enemies progression ui ads audio_fx game)
set(game_sources "")
foreach(folder ${VELSTRAND_GAME_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  list(APPEND game_sources ${folder_sources})
endforeach()
add_library(velstrand_game STATIC ${game_sources})
foreach(folder ${VELSTRAND_GAME_FOLDERS})
  velstrand_include_root(velstrand_game ${folder})
endforeach()
target_link_libraries(velstrand_game PUBLIC velstrand_platform)
