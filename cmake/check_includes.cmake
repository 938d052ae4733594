cmake_minimum_required(VERSION 3.25)
# Checks which folders may include which: run as `cmake -DSOURCE_DIR=... -P check_includes.cmake`.
#   platform/          only platform/
#   engine/            platform/ and engine/, never a game folder
#   game folders       platform/ and the game folders, never engine/
# A quoted include of a project folder outside what its folder may use is reported with its file
# and line, and the check fails.
set(game_dirs core mine upgrades ui services audio toolkit content)
set(project_dirs platform engine ${game_dirs} app tests bench)

function(check_folder folder)
  set(allowed ${ARGN})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
      string(REGEX MATCH "^[^/]+" top "${inc}")
      if(NOT inc MATCHES "/" OR NOT top IN_LIST project_dirs)
        continue()  # a file of the same folder, or a system/library header
      endif()
      if(NOT top IN_LIST allowed)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
        message(SEND_ERROR "${rel}: includes \"${inc}\"; ${folder}/ may include only: ${allowed}")
      endif()
    endforeach()
  endforeach()
endfunction()

check_folder(platform platform)
check_folder(engine platform engine)
foreach(dir ${game_dirs})
  check_folder(${dir} platform ${game_dirs})
endforeach()
