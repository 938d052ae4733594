# Fuzz targets: fuzz/<name>.cpp each define LLVMFuzzerTestOneInput.
#   Every build with tests: fuzz_<name>_check runs the seed corpus and the saved findings
#   (fuzz/corpus/<name>, fuzz/regressions/<name>) through the target as the test fuzz/<name>.
#   -DGS_FUZZ=ON with clang (scripts/fuzz): fuzz_<name> is the libFuzzer program.
set(GS_FUZZ_TARGETS script_parser:gs_sim options:gs_sim numbers:gs_game time_stamp:gs_game
                    scene_store:gs_sim)

foreach(entry ${GS_FUZZ_TARGETS})
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 lib)
  set(src ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  if(GS_FUZZ)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE ${lib})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  elseif(GS_BUILD_TESTS)
    add_executable(fuzz_${name}_check ${src} ${CMAKE_SOURCE_DIR}/fuzz/standalone_main.cpp)
    target_link_libraries(fuzz_${name}_check PRIVATE ${lib})
    set(inputs ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    if(EXISTS ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
      list(APPEND inputs ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
    endif()
    add_test(NAME fuzz/${name} COMMAND fuzz_${name}_check ${inputs})
  endif()
endforeach()
