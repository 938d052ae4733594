# Libraries, lowest first; every library depends only on the ones above it:
# platform -> engine libraries -> game -> content -> programs.
gs_library(gs_runtime DIRS engine/runtime DEPS gs_platform Threads::Threads)
gs_library(gs_prefs DIRS engine/prefs DEPS gs_runtime PkgConfig::SQLITE3)
gs_library(gs_tween DIRS engine/tween DEPS gs_runtime)
gs_library(gs_physics DIRS engine/physics DEPS gs_runtime PkgConfig::BULLET)
gs_library(gs_animation DIRS engine/animation DEPS gs_runtime)
gs_library(gs_services DIRS engine/services DEPS gs_runtime gs_prefs PkgConfig::SQLITE3)
gs_library(gs_ui DIRS engine/ui DEPS gs_runtime gs_animation gs_services)
# The UI font goes into the program as a byte array, so the game needs no font installed.
find_file(GS_UI_FONT DejaVuSans-Bold.ttf PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
          PATH_SUFFIXES share/fonts/truetype/dejavu share/fonts/dejavu share/fonts/TTF REQUIRED)
set(gs_font_cpp ${CMAKE_BINARY_DIR}/generated/ui_font_data.cpp)
add_custom_command(
  OUTPUT ${gs_font_cpp}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${GS_UI_FONT} -DOUTPUT=${gs_font_cpp} -DSYMBOL=gs_embedded_font
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  DEPENDS ${GS_UI_FONT} ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
  COMMENT "Embedding the UI font" VERBATIM)
target_sources(gs_ui PRIVATE ${gs_font_cpp})
gs_library(gs_audio DIRS engine/audio DEPS gs_runtime)
# The engine modules every run installs (UI events, physics, tweens, audio), and the headless
# runner with its virtual clock.
gs_library(gs_modules DIRS engine/modules DEPS gs_ui gs_physics gs_tween gs_audio)
gs_library(gs_headless DIRS engine/headless DEPS gs_runtime gs_modules)
set(GS_ENGINE gs_runtime gs_prefs gs_tween gs_physics gs_animation gs_ui gs_audio gs_services
    gs_modules gs_headless)

# The game: its subsystems call each other as the rules say, so they build as one library.
set(GS_GAME_DIRS core mine upgrades ui services audio toolkit)
gs_library(gs_game DIRS ${GS_GAME_DIRS} DEPS ${GS_ENGINE})
gs_library(gs_content DIRS content DEPS gs_game)

# The window, renderer and device backends (the only code that includes SDL or GL).
gs_library(gs_render DIRS engine/render DEPS gs_runtime gs_animation gs_ui gs_services
           PkgConfig::GLES)
gs_library(gs_sdl DIRS engine/sdl DEPS gs_runtime gs_audio gs_ui gs_render gs_modules
           PkgConfig::SDL2)

# Programs. The simulator's parts (options, script, scripted input, report) are a library so the
# tests can reach them.
gs_library(gs_sim DIRS app/sim DEPS gs_runtime gs_prefs gs_ui gs_content)
add_executable(goldshaft-sim ${CMAKE_SOURCE_DIR}/app/sim_main.cpp)
target_link_libraries(goldshaft-sim PRIVATE gs_sim gs_content)
add_executable(goldshaft ${CMAKE_SOURCE_DIR}/app/game_main.cpp)
target_link_libraries(goldshaft PRIVATE gs_sim gs_content gs_sdl)
# The long-session check of the autopilot (scripts/soak); not installed.
add_executable(goldshaft-soak ${CMAKE_SOURCE_DIR}/app/soak_main.cpp)
add_dependencies(goldshaft-soak goldshaft-sim)
