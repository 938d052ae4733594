# gs_test(DIR [LIBS...]): one test program per folder under tests/.
function(gs_test dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${srcs})
  gs_require_targets(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  # The folder as prefix, so "ctest -R prefs" selects one folder's tests.
  gtest_discover_tests(${name} TEST_PREFIX "${dir}/" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

gs_test(runtime gs_runtime gs_headless)
gs_test(prefs gs_prefs gs_headless)
gs_test(tween gs_tween gs_headless)
gs_test(physics gs_physics gs_headless)
gs_test(animation gs_animation gs_headless)
gs_test(ui gs_ui gs_headless)
gs_test(audio gs_audio gs_game gs_headless)
gs_test(services gs_services gs_headless PkgConfig::SQLITE3)
gs_test(toolkit gs_game gs_headless)
gs_test(core gs_game gs_headless)
gs_test(mine gs_content gs_headless)
gs_test(upgrades gs_content gs_headless)
# The game's own UI shell (ui/) and rewards (services/): tests/ui and tests/services hold the
# engine's.
gs_test(shell gs_content gs_headless)
gs_test(rewards gs_content gs_headless)
gs_test(content gs_sim gs_content gs_headless)
gs_test(e2e gs_sim gs_content gs_headless)
gs_test(render gs_render gs_sdl gs_sim gs_content)
# The simulator's command-line tests run the built program and its example script.
# The game's command-line tests run the built game.
if(TARGET test_render)
  add_dependencies(test_render goldshaft goldshaft-sim)
endif()
if(TARGET test_content)
  add_dependencies(test_content goldshaft-sim)
  target_compile_definitions(test_content PRIVATE GS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
if(TARGET test_e2e)
  target_compile_definitions(test_e2e PRIVATE GS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# The folders include only what the layering allows (platform <- engine; platform <- game).
add_test(NAME layering/includes
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P
                 ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake)

# A Ref must not convert down or sideways without RefCast: those snippets must fail to compile.
add_test(NAME compile_fail/ref_conversions
         COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -DSNIPPET=${CMAKE_SOURCE_DIR}/tests/compile_fail/ref_conversions.cpp -DCASES=2
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_compile_fail.cmake)

# The Debian package, checked as an installer sees it (skipped without the Debian tools). Not in
# sanitizer builds, which are not what anyone installs.
if(NOT GS_SANITIZE)
  add_test(NAME package/deb COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-package ${CMAKE_BINARY_DIR})
  set_tests_properties(package/deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endif()

# Ten simulated minutes of the autopilot in runs of two minutes on one data directory, with every
# check of scripts/soak (in the sanitizer build too).
add_test(NAME soak/ten_minutes
         COMMAND goldshaft-soak --minutes 10 --restart-minutes 2 --work ${CMAKE_BINARY_DIR}/soak-test)
set_tests_properties(soak/ten_minutes PROPERTIES TIMEOUT 900)
if(GS_SANITIZE)
  # goldshaft-soak holds the simulator's quarantine small itself, so memory growth stays visible.
  set_tests_properties(soak/ten_minutes PROPERTIES ENVIRONMENT
                       "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1")
endif()
