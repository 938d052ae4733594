# Libraries, lowest first. Engine libraries depend downward only; the game folders may refer to
# one another (CMake repeats cyclic static libraries on the link line).
gs_library(gs_runtime engine/runtime gs_platform Threads::Threads)
gs_library(gs_prefs engine/prefs gs_runtime PkgConfig::SQLITE3)
gs_library(gs_tween engine/tween gs_runtime)
gs_library(gs_physics engine/physics gs_runtime PkgConfig::BULLET)
gs_library(gs_animation engine/animation gs_runtime)
gs_library(gs_services engine/services gs_runtime)
gs_library(gs_ui engine/ui gs_runtime gs_animation gs_services)
if(TARGET gs_ui)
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
endif()
gs_library(gs_audio engine/audio gs_runtime)
gs_library(gs_headless engine/headless gs_runtime gs_prefs gs_tween gs_physics gs_animation gs_ui
           gs_audio gs_services)
set(GS_ENGINE gs_runtime gs_prefs gs_tween gs_physics gs_animation gs_ui gs_audio gs_services
    gs_headless)

# The game: one library per folder.
set(GS_GAME_LIBS gs_toolkit gs_gameaudio gs_core gs_mine gs_upgrades gs_gameui gs_gameservices)
gs_library(gs_toolkit toolkit ${GS_ENGINE})
gs_library(gs_gameaudio audio ${GS_ENGINE} gs_toolkit)
gs_library(gs_core core ${GS_ENGINE} gs_toolkit gs_gameaudio)
gs_library(gs_mine mine ${GS_ENGINE} gs_toolkit gs_gameaudio gs_core)
gs_library(gs_upgrades upgrades ${GS_ENGINE} gs_toolkit gs_gameaudio gs_core gs_mine)
gs_library(gs_gameui ui ${GS_ENGINE} gs_toolkit gs_gameaudio gs_core gs_mine gs_upgrades)
gs_library(gs_gameservices services ${GS_ENGINE} gs_toolkit gs_core)
foreach(lib gs_core gs_mine gs_upgrades)
  if(TARGET ${lib})
    gs_existing(others ${GS_GAME_LIBS})
    list(REMOVE_ITEM others ${lib})
    target_link_libraries(${lib} PUBLIC ${others})
    # The cycle core <-> mine <-> upgrades needs more than the default two passes on some links.
    set_property(TARGET ${lib} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  endif()
endforeach()
gs_library(gs_content content ${GS_ENGINE} ${GS_GAME_LIBS})

# The window, renderer and device backends (the only code that includes SDL or GL).
gs_library(gs_render engine/render gs_runtime gs_animation gs_ui gs_services)
if(TARGET gs_render)
  target_link_libraries(gs_render PUBLIC PkgConfig::GLES)
endif()
gs_library(gs_sdl engine/sdl gs_runtime gs_audio gs_ui gs_render)
if(TARGET gs_sdl)
  target_link_libraries(gs_sdl PUBLIC PkgConfig::SDL2)
endif()

# Programs. The simulator's parts (options, script, scripted input, report) are a library so the
# tests can reach them.
gs_library(gs_sim app/sim gs_runtime gs_prefs gs_ui gs_content)
if(EXISTS ${CMAKE_SOURCE_DIR}/app/sim_main.cpp AND TARGET gs_sim)
  add_executable(goldshaft-sim ${CMAKE_SOURCE_DIR}/app/sim_main.cpp)
  target_link_libraries(goldshaft-sim PRIVATE gs_sim gs_content)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/app/game_main.cpp AND TARGET gs_sdl AND TARGET gs_content)
  add_executable(goldshaft ${CMAKE_SOURCE_DIR}/app/game_main.cpp)
  target_link_libraries(goldshaft PRIVATE gs_content gs_sdl)
endif()
