# What `cmake --install` puts under the prefix, and the Debian package made of it (cpack -G DEB).
set(BB_APP_ID org.bearbrawl.BearBrawl)
set(BB_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/bearbrawl)

install(TARGETS bearbrawl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The assets keep the names the game asks for.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${BB_INSTALL_ASSET_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE-mplus.txt
              ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/config/settings.example.json
        DESTINATION ${BB_INSTALL_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bearbrawl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "BearBrawl developers")
set(CPACK_PACKAGE_CONTACT "BearBrawl developers <bearbrawl@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait 2D battle game: a bear against the Ma")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Your bear fights Ma creatures one at a time with charged skill stamps, harvests a money tree, raises its "
    "statuses, draws stamps from a gacha, recruits beaten Ma as allies and reads picture stories between stages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries come from what the program is linked with (dpkg-shlibdeps, in dpkg-dev); without
# that tool, the Debian 12 packages of those libraries.
find_program(BB_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(BB_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Opened at run time, so the tool does not see them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libsdl2-mixer-2.0-0")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0 (>= 2.0.18), libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, \
libsdl2-mixer-2.0-0, libsqlite3-0, libcurl4, libssl3, libpugixml1v5, zlib1g")
endif()
include(CPack)
