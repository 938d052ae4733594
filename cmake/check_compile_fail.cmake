cmake_minimum_required(VERSION 3.25)
# Compiles SNIPPET once per case: case 0 must compile (so the snippet itself is sound), cases 1..N
# must be refused by the compiler. Run as
#   cmake -DCXX=... -DSOURCE_DIR=... -DSNIPPET=... -DCASES=N -P check_compile_fail.cmake
foreach(case RANGE 0 ${CASES})
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} -DGS_CASE=${case} ${SNIPPET}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(case EQUAL 0 AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${SNIPPET}: the valid case does not compile:\n${err}")
  elseif(case GREATER 0 AND rc EQUAL 0)
    message(FATAL_ERROR "${SNIPPET}: case ${case} compiles but must not")
  endif()
endforeach()
