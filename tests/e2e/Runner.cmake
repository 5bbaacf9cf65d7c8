# The play-script runner's libraries, for the end-to-end tests and for the soak
# benchmark, which plays its days with it.
find_package(PNG REQUIRED)
set(_play_dir ${CMAKE_CURRENT_LIST_DIR})
# The parser stands alone, so its fuzz target builds without the game.
add_library(playscript_parser STATIC ${_play_dir}/PlayScript.cpp ${_play_dir}/PlayPace.cpp)
target_include_directories(playscript_parser PUBLIC ${_play_dir})
target_link_libraries(playscript_parser PUBLIC brio_options)
add_library(playscript_runner STATIC ${_play_dir}/PlayRunner.cpp)
# The desktop library itself: a window resized behind the game's back gets its mouse as
# the desktop's events.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(playscript_runner PUBLIC playscript_parser game_app PRIVATE PNG::PNG PkgConfig::SDL2)
