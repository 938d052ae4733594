# The browser build: `emcmake cmake -DGS_WEB_SYSROOT=DIR ...`, as scripts/web runs it. DIR holds
# SDL2, Bullet and SQLite built with emcc from the distribution's sources, and the header-only
# libraries; WebGL 2 serves the GLES 3 renderer. They take the names the desktop build gets from
# pkg-config, so the library graph in targets.cmake is the same for both.
if(NOT GS_WEB_SYSROOT OR NOT EXISTS ${GS_WEB_SYSROOT}/include)
  message(FATAL_ERROR "the web build needs -DGS_WEB_SYSROOT=DIR (scripts/web sets it up)")
endif()

# Routines resume each other by symmetric transfer, which is a tail call.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
include_directories(SYSTEM ${GS_WEB_SYSROOT}/include)

function(gs_web_package name include)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${GS_WEB_SYSROOT}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}"
                                                      INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
gs_web_package(SQLITE3 ${GS_WEB_SYSROOT}/include sqlite3)
gs_web_package(BULLET ${GS_WEB_SYSROOT}/include/bullet BulletDynamics BulletCollision LinearMath)
gs_web_package(SDL2 ${GS_WEB_SYSROOT}/include/SDL2 SDL2)
gs_web_package(GLES ${GS_WEB_SYSROOT}/include)

# The page and the simulator; called once targets.cmake has made the programs.
function(gs_web_programs)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(goldshaft PROPERTIES SUFFIX ".html")
  target_link_options(
    goldshaft PRIVATE -sENVIRONMENT=web -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -lidbfs.js --shell-file ${web}/shell.html --pre-js ${web}/pre.js
    # the packaged HTML minifier crashes at -O1 and above
    -sMINIFY_HTML=0
    # SDL built outside emscripten's ports needs two functions of its JS library (in a file: their
    # names start with '$', which the build's shell would expand)
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/sdl_js_functions.txt
    "-sEXPORTED_RUNTIME_METHODS=['ccall']")
  set_property(TARGET goldshaft APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js)
  # Under Node the simulator reads and writes the real file system, like the desktop one.
  set_target_properties(goldshaft-sim PROPERTIES SUFFIX ".js")
  target_link_options(goldshaft-sim PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      -sALLOW_MEMORY_GROWTH=1)
endfunction()
