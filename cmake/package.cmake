# Installation and the Debian package: `cmake --build build --target package` makes
# goldshaft_<version>_<arch>.deb with both programs in the games path, the desktop entry, the icon
# drawn at build time by goldshaft-icon, the AppStream metadata, the manual pages, the changelog
# and the licence.
include(GNUInstallDirs)

set(GS_APP_ID org.goldshaft.game)
set(GS_ICON_SIZES 48 64 128 256 512)
set(gs_pkg ${CMAKE_BINARY_DIR}/packaging)

# The icon, drawn by our own program.
add_executable(goldshaft-icon ${CMAKE_SOURCE_DIR}/app/icon_main.cpp)
target_link_libraries(goldshaft-icon PRIVATE gs_services gs_platform)
set(gs_icons)
foreach(size ${GS_ICON_SIZES})
  list(APPEND gs_icons ${gs_pkg}/icons/${size}x${size}/apps/${GS_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${gs_icons}
  COMMAND goldshaft-icon ${gs_pkg}/icons ${GS_ICON_SIZES}
  DEPENDS goldshaft-icon
  COMMENT "Drawing the icon" VERBATIM)

# Files that carry the version, and the gzipped ones Debian wants (without time stamps, so the
# package builds the same twice).
configure_file(${CMAKE_SOURCE_DIR}/packaging/${GS_APP_ID}.metainfo.xml
               ${gs_pkg}/${GS_APP_ID}.metainfo.xml @ONLY)
set(gs_gz)
foreach(f changelog goldshaft.6 goldshaft-sim.6)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${f} ${gs_pkg}/${f} @ONLY)
  add_custom_command(
    OUTPUT ${gs_pkg}/${f}.gz
    COMMAND gzip -n -9 -c ${gs_pkg}/${f} > ${gs_pkg}/${f}.gz
    DEPENDS ${gs_pkg}/${f}
    VERBATIM)
  list(APPEND gs_gz ${gs_pkg}/${f}.gz)
endforeach()
add_custom_target(gs_package_files ALL DEPENDS ${gs_icons} ${gs_gz})

install(TARGETS goldshaft goldshaft-sim RUNTIME DESTINATION games)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${GS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${gs_pkg}/${GS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${GS_ICON_SIZES})
  install(FILES ${gs_pkg}/icons/${size}x${size}/apps/${GS_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${gs_pkg}/goldshaft.6.gz ${gs_pkg}/goldshaft-sim.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${gs_pkg}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/goldshaft)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME goldshaft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Goldshaft developers")
set(CPACK_PACKAGE_CONTACT "The Goldshaft developers <goldshaft@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D idle gold-mining game")
# CPack puts the summary first and indents every line of this under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Steer the miner with a floating joystick, dig gold in a column of shafts,
empty the bag into the box and sell what the lift brings up; spend the coins
on more shafts, workers, axes, bags and lifts.

The package also holds goldshaft-sim, which plays the game headless from a
script or by itself and reports what happened as JSON.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://goldshaft.example.org/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Only the programs and their files: the test and benchmark targets install nothing anyway.
include(CPack)
