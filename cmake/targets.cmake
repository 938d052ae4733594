# Libraries, lowest first. Game folders may refer to each other; CMake repeats cyclic static
# libraries on the link line.
gs_library(gs_runtime engine/runtime gs_platform Threads::Threads)
gs_library(gs_prefs engine/prefs gs_runtime PkgConfig::SQLITE3)
gs_library(gs_tween engine/tween gs_runtime)
gs_library(gs_toolkit toolkit gs_runtime gs_tween)
gs_library(gs_core core gs_runtime gs_prefs gs_tween gs_toolkit)
gs_library(gs_headless engine/headless gs_runtime gs_prefs gs_tween)
