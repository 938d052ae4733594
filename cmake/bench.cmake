# gs_bench(NAME [LIBS...]): bench/NAME.cpp as a Google Benchmark program.
function(gs_bench name)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/bench/${name}.cpp)
    return()
  endif()
  add_executable(bench_${name} ${CMAKE_SOURCE_DIR}/bench/${name}.cpp)
  gs_existing(libs ${ARGN})
  target_link_libraries(bench_${name} PRIVATE ${libs} benchmark::benchmark)
endfunction()

gs_bench(runtime gs_runtime gs_headless)
gs_bench(prefs gs_prefs gs_headless)
